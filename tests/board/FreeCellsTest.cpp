/*
 * Checks which free cell a new unit gets on the player's half, a board part of 5 columns and 3
 * rows. Each case turns a list of taken cells into an army, removes that army from the generated
 * cells and asks for the melee and the ranged choice among the rest.
 */
#include "board/FreeCells.h"

#include <gtest/gtest.h>

namespace mf {
namespace {

// The unit type plays no part here, so each cell gets the same one; identifier and cell share an
// index.
DoiHinh ArmyAt(std::vector<int2> cells) {
    DoiHinh d;
    for (auto c : cells) {
        d.quanIDs.push_back(ItemID::Danh_Gan_1);
        d.quanSlots.push_back(c);
    }
    return d;
}

TEST(FreeCells, MeleeFrontRowRangedBackRowLeftmostFirst) {
    const auto cells = FreeCells::PlayerCells(5, 3);
    ASSERT_EQ(cells.size(), 15u);
    EXPECT_EQ(cells[1], int2(0, 1));  // generation order: column by column

    struct Case {
        const char* what;
        std::vector<int2> taken;
        int2 melee, range;
    };
    // The front row is y = 2 and the back row y = 0; a full row sends the choice to y = 1 before
    // any unit changes sides.
    const Case cases[] = {
        {"empty board", {}, {0, 2}, {0, 0}},
        {"new player", {{4, 0}, {2, 0}}, {0, 2}, {0, 0}},
        {"left of each row taken", {{0, 2}, {0, 0}}, {1, 2}, {1, 0}},
        {"front row full: the next row back",
         {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}},
         {0, 1},
         {0, 0}},
        {"back row full: the next row forward",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
         {0, 2},
         {0, 1}},
    };
    for (const auto& c : cases) {
        auto free = FreeCells::Free(cells, ArmyAt(c.taken));
        ASSERT_NE(FreeCells::Melee(free), nullptr) << c.what;
        EXPECT_EQ(*FreeCells::Melee(free), c.melee) << c.what;
        EXPECT_EQ(*FreeCells::Range(free), c.range) << c.what;
    }
}

TEST(FreeCells, FullBoardHasNoCell) {
    const auto cells = FreeCells::PlayerCells(5, 3);
    auto free = FreeCells::Free(cells, ArmyAt(cells));
    EXPECT_TRUE(free.empty());
    EXPECT_EQ(FreeCells::Melee(free), nullptr);
    EXPECT_EQ(FreeCells::Range(free), nullptr);
}

}  // namespace
}  // namespace mf
