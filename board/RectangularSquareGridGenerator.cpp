/*
 * Creates Width x Height slots, hands their ownership to CellsParent and returns plain pointers to
 * them in the same order.
 */
#include "board/RectangularSquareGridGenerator.h"

#include <string>

#include "engine/Log.h"

namespace mf {

std::vector<Slot*> RectangularSquareGridGenerator::GenerateGrid() {
    std::vector<Slot*> list;
    if (Width <= 0) return list;
    if (!CellsParent) {
        Log::Error("Grid generator without a cell container");
        return list;
    }
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            auto cell = std::make_unique<Slot>(slotID);
            cell->bounds = cellSize;
            // This also sets the side, which enters cells of rows 0 to 2 in Slot::allPlayerSlots.
            cell->position(int2(x, y));
            cell->name = "Slot_" + std::to_string(x) + "x" + std::to_string(y);
            BattleVec3 b = cell->GetBounds();
            // With the default 1.75 art, cell (2, 3) lands at (3.5, 5.25).
            cell->localPosition =
                BattleVec3(b.x * static_cast<float>(x), b.y * static_cast<float>(y), 0);
            cell->parentPosition = parentPosition;
            // The pointer outlives the move below, since growth of the container moves the owning
            // pointers and not the slots.
            list.push_back(cell.get());
            CellsParent->push_back(std::move(cell));
        }
    }
    return list;
}

}  // namespace mf
