/*
 * Builds the 5 by 6 board of cells and checks its order, sides, world positions and hit areas,
 * then moves a unit between cells. The fixture generates a new grid for each test: the generator
 * fills the owning vector and returns plain pointers to the same cells.
 */
#include <gtest/gtest.h>

#include "board/RectangularSquareGridGenerator.h"
#include "board/Slot.h"
#include "characters/BattleWorld.h"
#include "characters/MainCharacter.h"

namespace mf {
namespace {

class SlotGrid : public ::testing::Test {
protected:
    // Slot::allPlayerSlots is static and outlives a test, so the count of 15 below needs the
    // previous grid's cells gone from it before this grid is generated.
    void SetUp() override {
        Slot::InitAll();
        gen.CellsParent = &cells;
        gen.parentPosition = &origin;
        slots = gen.GenerateGrid();
    }
    // Six cells per column: At(2, 4) is index 2 * 6 + 4 = 16. Neither coordinate is range-checked.
    Slot* At(int x, int y) { return slots[static_cast<size_t>(x * 6 + y)]; }

    // Members are destroyed in reverse order, so the world and its units go before the cells they
    // refer to, and the generator goes before the vector and origin it points at.
    BattleVec3 origin{-0.2f, -0.5f, 0};
    std::vector<std::unique_ptr<Slot>> cells;
    RectangularSquareGridGenerator gen;
    std::vector<Slot*> slots;
    BattleWorld world;
};

TEST_F(SlotGrid, ThirtyCellsColumnByColumnWithTheLowerHalfForThePlayer) {
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(slots.size(), 30u);
    EXPECT_EQ(slots.front()->name, "Slot_0x0");
    EXPECT_EQ(slots[9]->name, "Slot_1x3");
    EXPECT_EQ(slots.back()->name, "Slot_4x5");
    for (Slot* s : slots)
        EXPECT_EQ(s->side(), s->position().y < 3 ? CharacterSide::Player : CharacterSide::Enemy)
            << s->name;
    ASSERT_EQ(Slot::allPlayerSlots.size(), 15u);
    EXPECT_EQ(Slot::allPlayerSlots[0]->position(), int2(0, 0));
    EXPECT_EQ(Slot::allPlayerSlots[2]->position(), int2(0, 2));
    EXPECT_EQ(Slot::allPlayerSlots[3]->position(), int2(1, 0));
    EXPECT_EQ(Slot::allPlayerSlots[14]->position(), int2(4, 2));
    // Cells sit one art size apart and move with the stage.
    EXPECT_FLOAT_EQ(At(2, 4)->WorldPosition().x, -0.2f + 2 * 1.75f);
    EXPECT_FLOAT_EQ(At(2, 4)->WorldPosition().y, -0.5f + 4 * 1.75f);
    // Half a cell is 1.75 / 2 = 0.875, so an offset of 0.8 is inside and 0.9 is outside.
    EXPECT_TRUE(At(2, 4)->Contains(At(2, 4)->WorldPosition() + BattleVec3(0.8f, -0.8f)));
    EXPECT_FALSE(At(2, 4)->Contains(At(2, 4)->WorldPosition() + BattleVec3(0.9f, 0)));
    // No width, no cells.
    RectangularSquareGridGenerator none;
    none.CellsParent = &cells;
    none.Width = 0;
    EXPECT_TRUE(none.GenerateGrid().empty());
}

TEST_F(SlotGrid, AUnitFollowsItsSlotAndTakesItsSide) {
    MainCharacter* unit = world.NewCharacter();
    At(1, 4)->content(unit);
    EXPECT_EQ(unit->slot, At(1, 4));
    EXPECT_EQ(unit->characterSide, CharacterSide::Enemy);
    // A unit stands 0.2 below its cell's position.
    EXPECT_FLOAT_EQ(unit->position.y, At(1, 4)->WorldPosition().y - 0.2f);

    // Moving it to another slot empties the old one and gives it the new side.
    At(3, 1)->content(unit);
    EXPECT_EQ(At(1, 4)->content(), nullptr);
    EXPECT_EQ(unit->slot, At(3, 1));
    EXPECT_EQ(unit->characterSide, CharacterSide::Player);

    // Setting none leaves the unit where it is, still referring to that slot.
    At(3, 1)->content(nullptr);
    EXPECT_EQ(At(3, 1)->content(), nullptr);
    EXPECT_EQ(unit->slot, At(3, 1));
}

}  // namespace
}  // namespace mf
