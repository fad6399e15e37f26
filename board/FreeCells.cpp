/*
 * Lists the cells of the player's half, filters out those the formation occupies, and picks one by
 * row. Melee and Range rely on the column by column order to settle ties towards the left.
 */
#include "board/FreeCells.h"

#include <algorithm>

namespace mf {

std::vector<int2> FreeCells::PlayerCells(int width, int playerRows) {
    std::vector<int2> out;
    // For width 5 and 3 rows the list starts (0,0), (0,1), (0,2), (1,0).
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < playerRows; ++y) out.emplace_back(x, y);
    return out;
}

std::vector<int2> FreeCells::Free(const std::vector<int2>& cells, const DoiHinh& formation) {
    std::vector<int2> out;
    for (const auto& c : cells)
        if (std::find(formation.quanSlots.begin(), formation.quanSlots.end(), c) ==
            formation.quanSlots.end())
            out.push_back(c);
    return out;
}

const int2* FreeCells::Melee(const std::vector<int2>& free) {
    // The result points into the caller's vector, so it lasts only as long as that vector is
    // unchanged.
    const int2* best = nullptr;
    for (const auto& c : free)
        if (!best || c.y > best->y) best = &c;  // strictly higher: ties keep generation order
    return best;
}

const int2* FreeCells::Range(const std::vector<int2>& free) {
    const int2* best = nullptr;
    for (const auto& c : free)
        if (!best || c.y < best->y) best = &c;
    return best;
}

}  // namespace mf
