#pragma once

// The stage of a normal level: a generated board of 30 slots with the level's enemies on the
// upper half and the player's saved army on the lower half. It also writes the player's army
// back from the board after every move.

#include <vector>

#include "board/LevelRecords.h"
#include "board/StageSlots.h"
#include "core/CharacterSide.h"

namespace mf {

class BoardUnits;
class IPlayerStore;

class LevelStage : public StageSlots {
public:
    explicit LevelStage(BoardUnits& units) : StageSlots("LevelStage", units) {}

    // Where the player's army is saved (the match controller hands over the game's store);
    // saving the player's side without it throws.
    IPlayerStore* playerStore = nullptr;

    // The level's enemies, then the player's saved army.
    void SpawnEnemyData(const LevelData& data);
    // Every unit at scale 1, except on a boss level the first unit of the strongest type at 1.5.
    void SpawnDoiHinhEnemy(const DoiHinh& doiHinh, int level);
    void SpawnDoiHinh(const DoiHinh& doiHinh);

    // Rewrites doiHinh from the units standing on the given side; for the player's side it
    // also saves the player store and raises OnDoiHinhChanged.
    void SaveDoiHinh(DoiHinh& doiHinh, CharacterSide side);

    // Editing only: units without set-up, and saving the stage into a record.
    void LoadDoiHinh(const DoiHinh& doiHinh);
    void SaveData(LevelData& data);

    // The identifier of the formation with the highest attack (the first of equals).
    static ItemID Strongest(const std::vector<ItemID>& ids, const BoardUnits& units);
};

}  // namespace mf
