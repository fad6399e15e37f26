#pragma once

// Spawns the stage of a level: the level's record (or a random one of the same kind when the
// level has none) on a freshly generated board.

#include "board/LevelBonusStage.h"
#include "board/LevelChallengeStage.h"
#include "board/LevelStage.h"

namespace mf {

class BoardUnits;

class MapManager {
public:
    static LevelStage* Spawn(int level, BoardUnits& units);
    static LevelBonusStage* SpawnLevelBonus(int level, BoardUnits& units);
    static LevelChallengeStage* SpawnLevelChallenge(int level, BoardUnits& units);

    // Editing: the formation without setting the units up.
    static LevelStage* Load(int mapId, BoardUnits& units);
    static LevelBonusStage* LoadLevelBonus(int level, BoardUnits& units);
    static LevelChallengeStage* LoadLevelChallenge(int level, BoardUnits& units);
};

}  // namespace mf
