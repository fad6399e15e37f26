#pragma once

// The stage of a bonus level: the whole board comes from the bonus formation (the player's
// units below, the enemies above); it never touches the player's saved army.

#include "board/LevelRecords.h"
#include "board/StageSlots.h"

namespace mf {

class LevelBonusStage : public StageSlots {
public:
    explicit LevelBonusStage(BoardUnits& units) : StageSlots("LevelBonusStage", units) {}

    // Every unit, those of the strongest type over both halves at scale 1.5.
    void SpawnDoiHinh(const LevelBonusData& data);

    // Editing only.
    void SaveDoiHinhAllSide(LevelBonusDoiHinh& doiHinh);
    void LoadDoiHinhLevelBonus(const LevelBonusDoiHinh& doiHinh);
    void SaveData(LevelBonusData& data);
};

}  // namespace mf
