#pragma once

// The stage of a normal level: a generated board of 30 slots with the level's enemies on the
// upper half and the player's saved army on the lower half. It also writes the player's army
// back from the board after every move.

#include <memory>
#include <string>
#include <vector>

#include "board/LevelRecords.h"
#include "board/Slot.h"
#include "core/CharacterSide.h"

namespace mf {

class MainCharacter;

class LevelStage {
public:
    LevelStage();
    virtual ~LevelStage();
    LevelStage(const LevelStage&) = delete;
    LevelStage& operator=(const LevelStage&) = delete;

    std::string name = "LevelStage";
    int level = 0;
    // The slots in generation order (column by column, bottom to top).
    std::vector<Slot*> allSlots;
    // "CellGrid": owns the cells.
    std::vector<std::unique_ptr<Slot>> cellGrid;
    BattleVec3 position;

    // Moves the stage; its cells and the units on them move with it.
    void SetPosition(BattleVec3 p);
    Slot* FindSlot(const int2& pos) const;

    // The level's enemies, then the player's saved army.
    void SpawnEnemyData(const LevelData& data);
    // Every unit at scale 1, except on a boss level the first unit of the strongest type at 1.5.
    void SpawnDoiHinhEnemy(const DoiHinh& doiHinh, int level);
    void SpawnDoiHinh(const DoiHinh& doiHinh);
    // Makes a unit of id on the slot at pos (none when the cell or the unit cannot be made).
    MainCharacter* SpawnContent(ItemID id, const int2& pos, float scale);

    // Rewrites doiHinh from the units standing on the given side; for the player's side it
    // also saves the player store and raises OnDoiHinhChanged.
    void SaveDoiHinh(DoiHinh& doiHinh, CharacterSide side);

    // Editing only: units without set-up, and saving the stage into a record.
    void LoadDoiHinh(const DoiHinh& doiHinh);
    void SaveData(LevelData& data);
    // Removes every unit from the stage.
    void ClearUnits();

    // The identifier of the formation with the highest attack (the first of equals).
    static ItemID Strongest(const std::vector<ItemID>& ids);
};

}  // namespace mf
