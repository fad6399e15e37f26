#pragma once

// What every level stage has in common: the generated slots it owns, its place on screen, and
// putting units on its slots, writing them out and clearing them again.

#include <memory>
#include <string>
#include <vector>

#include "board/Slot.h"
#include "core/CharacterSide.h"

namespace mf {

class BoardUnits;
class MainCharacter;

class StageSlots {
public:
    StageSlots(std::string stageName, BoardUnits& units)
        : name(std::move(stageName)), units_(units) {}
    virtual ~StageSlots();
    StageSlots(const StageSlots&) = delete;
    StageSlots& operator=(const StageSlots&) = delete;

    std::string name;
    int level = 0;
    // The slots in generation order (column by column, bottom to top).
    std::vector<Slot*> allSlots;
    // "CellGrid": owns the cells.
    std::vector<std::unique_ptr<Slot>> cellGrid;
    BattleVec3 position;

    // Moves the stage; its cells and the units on them move with it.
    void SetPosition(BattleVec3 p);
    Slot* FindSlot(const int2& pos) const;
    // Makes a unit of id on the slot at pos (none when the cell or the unit cannot be made).
    MainCharacter* SpawnContent(ItemID id, const int2& pos, float scale);
    // Removes every unit from the stage.
    void ClearUnits();

protected:
    // Makes and returns the units on the slots.
    BoardUnits& units_;

    // Rewrites the lists from the units standing on the stage, of one side or of both.
    void WriteUnits(std::vector<ItemID>& ids, std::vector<int2>& cells,
                    const CharacterSide* side) const;
    // Editing only: units without set-up on the listed cells.
    void LoadBareUnits(const std::vector<ItemID>& ids, const std::vector<int2>& cells);
};

}  // namespace mf
