#pragma once

// The stage of a challenge level: like a normal stage, but every enemy of the strongest type
// stands enlarged.

#include "board/LevelStage.h"

namespace mf {

class LevelChallengeStage : public LevelStage {
public:
    explicit LevelChallengeStage(BoardUnits& units) : LevelStage(units) {
        name = "LevelChallengeStage";
    }

    void SpawnDoiHinhData(const LevelChallengeData& data);
    void SpawnDoiHinhEnemy(const DoiHinh& doiHinh);
    void SaveData(LevelChallengeData& data);
};

}  // namespace mf
