#pragma once

// Which free cell of the player's half a bought or granted unit goes to. A cell is free when
// the player's formation has no unit on it. Kept apart from the purchase so the choice can be
// checked without a board.

#include <vector>

#include "player/DoiHinh.h"
#include "player/int2.h"

namespace mf {

class FreeCells {
public:
    // The player-side cells in board generation order (column by column, bottom to top).
    static std::vector<int2> PlayerCells(int width, int playerRows);

    // The cells of `cells` (in their order) that the formation leaves free.
    static std::vector<int2> Free(const std::vector<int2>& cells, const DoiHinh& formation);
    // Melee units go to the front row first (highest y), leftmost first; none when full.
    static const int2* Melee(const std::vector<int2>& free);
    // Ranged units go to the back row first (y 0), leftmost first.
    static const int2* Range(const std::vector<int2>& free);
};

}  // namespace mf
