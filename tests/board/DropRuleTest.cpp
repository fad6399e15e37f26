/*
 * Checks what happens when one unit is dropped on another, first as a bare decision and then on a
 * running match. The table test hands two identifiers to the rule and needs no scene. The fixture
 * tests start a match with two equal melee units at (0, 0) and (1, 0), call the controller's Drop
 * on slots without pointer events, and then read the board, the saved formation, the recorded
 * sounds and the live effects.
 */
#include <gtest/gtest.h>

#include "board/DropRule.h"
#include "tests/board/BoardFixture.h"

namespace mf {
namespace {

using Outcome = DropRule::Outcome;

TEST(DropRule, DecidesFromTheTwoUnitsAlone) {
    const struct {
        ItemID dragged, aimed;
        Outcome outcome;
        ItemID made;
    } cases[] = {
        {ItemID::Danh_Gan_1, ItemID::None, Outcome::Moved, ItemID::None},
        {ItemID::Danh_Gan_1, ItemID::Danh_Xa_1, Outcome::Swapped, ItemID::None},
        {ItemID::Danh_Gan_1, ItemID::Danh_Gan_2, Outcome::Swapped, ItemID::None},
        {ItemID::Danh_Gan_1, ItemID::Danh_Gan_1, Outcome::Merged, ItemID::Danh_Gan_2},
        {ItemID::Danh_Xa_9, ItemID::Danh_Xa_9, Outcome::Merged, ItemID::Danh_Xa_10},
        // The top tier of a chain merges no further.
        {ItemID::Danh_Gan_10, ItemID::Danh_Gan_10, Outcome::Refused, ItemID::None},
        {ItemID::Danh_Xa_10, ItemID::Danh_Xa_10, Outcome::Refused, ItemID::None},
    };
    // Both messages name the pair, because the loop gives no other hint of which row failed.
    for (const auto& c : cases) {
        const DropRule::Decision d = DropRule::Decide(c.dragged, c.aimed);
        EXPECT_EQ(d.outcome, c.outcome) << ToString(c.dragged) << " on " << ToString(c.aimed);
        EXPECT_EQ(d.made, c.made) << ToString(c.dragged) << " on " << ToString(c.aimed);
    }
}

class DropStep : public test::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        SetFormation({{ItemID::Danh_Gan_1, 0, 0}, {ItemID::Danh_Gan_1, 1, 0}});
        // The listener is in place before Start, so a save raised by the start sequence would
        // count too and upset the totals expected below.
        GameEvent::OnDoiHinhChanged.AddListener(ListenerKey(this, nullptr), [this] { ++saves; });
        Start();
    }
    int saves = 0;
};

TEST_F(DropStep, ADropThatIsNoDropChangesAndSavesNothing) {
    // The same cell, an empty cell picked up, a cell of the enemy half.
    EXPECT_FALSE(gm->Drop(At(0, 0), At(0, 0)));
    EXPECT_FALSE(gm->Drop(At(2, 1), At(0, 0)));
    EXPECT_FALSE(gm->Drop(At(0, 0), At(2, 4)));
    // An enemy cannot be picked up either, even when the aimed player cell is empty.
    EXPECT_FALSE(gm->Drop(At(2, 3), At(2, 1)));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(IdAt(0, 0), ItemID::Danh_Gan_1);
    EXPECT_EQ(IdAt(2, 3), ItemID::Danh_Gan_1);
}

TEST_F(DropStep, EachDropSavesTheFormationOnceWithTheSoundAndEffectOfAMerge) {
    EXPECT_EQ(gm->Drop(At(0, 0), At(2, 1)), Outcome::Moved);
    EXPECT_EQ(saves, 1);
    // Sounds recorded up to here are dropped, so that the count of one below belongs to the merge
    // alone.
    audio.played.clear();
    EXPECT_EQ(gm->Drop(At(2, 1), At(1, 0)), Outcome::Merged);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(IdAt(1, 0), ItemID::Danh_Gan_2);
    EXPECT_EQ(Saved(), (std::vector<std::tuple<ItemID, int, int>>{{ItemID::Danh_Gan_2, 1, 0}}));
    // The merged unit's own sound, and the melee burst where it stands.
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(audio.played[0], units.CharacterName(ItemID::Danh_Gan_2));
    const auto fx = effects.Live();
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->id, ItemID::Merge_fx_meele);
    EXPECT_FLOAT_EQ(fx[0]->position.x, At(1, 0)->content()->position.x);
    EXPECT_EQ(screens.newCharacters, std::vector<ItemID>{ItemID::Danh_Gan_2});
}

}  // namespace
}  // namespace mf
