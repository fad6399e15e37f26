#pragma once

// Makes the board's grid of slots, column by column and bottom to top, each cell placed by its
// art size; the stage that carries the grid is placed afterwards and the cells move with it.

#include <memory>
#include <vector>

#include "board/Slot.h"

namespace mf {

class RectangularSquareGridGenerator {
public:
    // The container the cells are put under (it owns them), and the place they move with.
    std::vector<std::unique_ptr<Slot>>* CellsParent = nullptr;
    const BattleVec3* parentPosition = nullptr;
    ItemID slotID = ItemID::Slot_0;
    int Width = 5;
    int Height = 6;
    // The size of the cell art of the slot template.
    BattleVec3 cellSize{1.75f, 1.75f, 0};

    // The new slots; the list index of cell (x, y) is x * Height + y.
    std::vector<Slot*> GenerateGrid();
};

}  // namespace mf
