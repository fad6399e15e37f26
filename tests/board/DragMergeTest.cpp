#include "tests/board/BoardFixture.h"

namespace mf {
namespace {

using Army = std::vector<std::tuple<ItemID, int, int>>;

class Dragging : public test::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        SetFormation({{ItemID::Danh_Gan_1, 0, 0},
                      {ItemID::Danh_Gan_1, 1, 0},
                      {ItemID::Danh_Xa_1, 2, 0},
                      {ItemID::Danh_Gan_10, 3, 0},
                      {ItemID::Danh_Gan_10, 4, 0}});
        GameEvent::OnDoiHinhChanged.AddListener(ListenerKey(this, nullptr), [this] { ++saves; });
        Start();
    }
    int saves = 0;
};

TEST_F(Dragging, MoveToAnEmptySlot) {
    Drag(0, 0, 3, 2);
    EXPECT_EQ(IdAt(0, 0), ItemID::None);
    EXPECT_EQ(IdAt(3, 2), ItemID::Danh_Gan_1);
    EXPECT_EQ(At(3, 2)->content()->slot, At(3, 2));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Saved(), (Army{{ItemID::Danh_Gan_1, 1, 0},
                             {ItemID::Danh_Xa_1, 2, 0},
                             {ItemID::Danh_Gan_10, 3, 0},
                             {ItemID::Danh_Gan_1, 3, 2},
                             {ItemID::Danh_Gan_10, 4, 0}}));
    // The moved unit stands on its new cell, not where the pointer let go.
    EXPECT_FLOAT_EQ(At(3, 2)->content()->position.y, At(3, 2)->WorldPosition().y - 0.2f);
}

TEST_F(Dragging, DifferentUnitsSwap) {
    MainCharacter* ranged = At(2, 0)->content();
    Drag(1, 0, 2, 0);
    EXPECT_EQ(IdAt(1, 0), ItemID::Danh_Xa_1);
    EXPECT_EQ(At(1, 0)->content(), ranged);
    EXPECT_EQ(ranged->slot, At(1, 0));
    EXPECT_EQ(IdAt(2, 0), ItemID::Danh_Gan_1);
    EXPECT_EQ(At(2, 0)->content()->slot, At(2, 0));
    EXPECT_EQ(saves, 1);
    // Swapped across rows, the unit pushed aside takes the depth of its new row.
    Drag(3, 0, 3, 2);
    Drag(2, 0, 3, 2);
    ASSERT_EQ(IdAt(2, 0), ItemID::Danh_Gan_10);
    EXPECT_EQ(At(2, 0)->content()->sortingOrder, At(4, 0)->content()->sortingOrder);
}

TEST_F(Dragging, EqualUnitsMergeIntoTheNextTierOnTheAimedSlot) {
    int merged = 0;
    GameEvent::OnMerge.AddListener(ListenerKey(this, nullptr), [&](MainCharacter*) { ++merged; });
    const auto& unlocked = screens.newCharacters;
    Drag(0, 0, 1, 0);
    EXPECT_EQ(IdAt(0, 0), ItemID::None);
    EXPECT_EQ(IdAt(1, 0), ItemID::Danh_Gan_2);
    EXPECT_EQ(merged, 2);
    EXPECT_EQ(std::get<0>(Saved().front()), ItemID::Danh_Gan_2);
    EXPECT_EQ(Saved().size(), 4u);
    // The first merge into a tier never owned unlocks it and shows it once.
    EXPECT_EQ(unlocked, std::vector<ItemID>{ItemID::Danh_Gan_2});
    EXPECT_TRUE(User::Instance().GetHero(ItemID::Danh_Gan_2)->Unlocked());
}

TEST_F(Dragging, TopTierOnTopTierStaysPut) {
    MainCharacter* a = At(3, 0)->content();
    MainCharacter* b = At(4, 0)->content();
    Drag(3, 0, 4, 0);
    EXPECT_EQ(At(3, 0)->content(), a);
    EXPECT_EQ(At(4, 0)->content(), b);
    EXPECT_FLOAT_EQ(a->position.x, At(3, 0)->WorldPosition().x);
}

TEST_F(Dragging, DropOnItsOwnSlotChangesAndSavesNothing) {
    MainCharacter* unit = At(2, 0)->content();
    gm->OnPointerDown(Centre(2, 0));
    gm->OnPointerDrag(Centre(2, 0) + BattleVec3(0.2f, 0.1f));
    gm->OnPointerUp();
    EXPECT_EQ(At(2, 0)->content(), unit);
    EXPECT_FLOAT_EQ(unit->position.x, At(2, 0)->WorldPosition().x);
    EXPECT_EQ(saves, 0);
    // A second release in the same frame (the relay and the frame both report it) does nothing.
    gm->OnPointerUp();
    EXPECT_EQ(saves, 0);
}

TEST_F(Dragging, DropOutsideTheBoardGoesToTheNearestPlayerSlot) {
    // Far to the right of the board, level with the front row: the nearest cell is (4, 2).
    Drag(2, 0, Centre(4, 2) + BattleVec3(5, 0.2f));
    EXPECT_EQ(IdAt(4, 2), ItemID::Danh_Xa_1);
    EXPECT_EQ(IdAt(2, 0), ItemID::None);
}

TEST_F(Dragging, PressOffTheArmyDoesNotDrag) {
    gm->OnPointerDown(Centre(2, 3));  // an enemy
    EXPECT_FALSE(gm->dragging);
    gm->OnPointerDown(Centre(4, 2));  // an empty player cell
    EXPECT_FALSE(gm->dragging);
    gm->OnPointerUp();
    EXPECT_EQ(saves, 0);
}

}  // namespace
}  // namespace mf
