#pragma once

// Spawns the stage of a level: the level's record (or a random one of the same kind when the
// level has none) on a freshly generated board.

#include "board/LevelBonusStage.h"
#include "board/LevelChallengeStage.h"
#include "board/LevelStage.h"

namespace mf {

class MapManager {
public:
    static LevelStage* Spawn(int level);
    static LevelBonusStage* SpawnLevelBonus(int level);
    static LevelChallengeStage* SpawnLevelChallenge(int level);

    // Editing: the formation without setting the units up.
    static LevelStage* Load(int mapId);
    static LevelBonusStage* LoadLevelBonus(int level);
    static LevelChallengeStage* LoadLevelChallenge(int level);
};

}  // namespace mf
