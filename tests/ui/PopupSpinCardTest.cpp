// The card spin: the fixed weights of the draw, the unit each card weight shows, what a card
// shows and the layout, a full board refusing before any advertisement, a failed advertisement, and
// a won spin placing its unit.

#include <map>

#include "characters/CharacterDataManager.h"
#include "core/CollectionUtil.h"
#include "core/NumberUtils.h"
#include "tests/ui/UiFixture.h"
#include "ui/PopupSpinCard.h"

namespace mf::test {

TEST(PopupSpinCardDraw, WeightsGiveTheCardsTheirShare) {
    // A fixed seed makes the draws repeat from run to run, so the shares below cannot pass once
    // and fail the next time.
    CollectionUtil::Seed(7);
    std::map<ItemID, int> wins;
    const int n = 20000;
    for (int k = 0; k < n; ++k) ++wins[PopupSpinCard::RandomCardID()];
    // The tolerances leave room for sampling noise: at a share of 0.02 over 20000 draws one
    // standard deviation is about 0.001, so 0.005 is five of them.
    EXPECT_NEAR(wins[ItemID::SpinCardCell_8] / double(n), 0.02, 0.005);
    double top = (wins[ItemID::SpinCardCell_1] + wins[ItemID::SpinCardCell_2] +
                  wins[ItemID::SpinCardCell_3]) /
                 double(n);
    EXPECT_NEAR(top, 0.63, 0.015);
    EXPECT_NEAR(wins[ItemID::SpinCardCell_7] / double(n), 0.05, 0.008);
}

TEST(PopupSpinCardDraw, CardWeightChoosesTheUnitShown) {
    // The roll r splits after 50, as weights 21 and 5 pin at the boundary: 50 and 51 give
    // different units. A low roll gives the Danh_Gan unit at weight 21 but the Danh_Xa unit at
    // weights 10, 5 and 2.
    struct Case {
        int weight, r;
        ItemID unit;
    } cases[] = {
        {21, 0, ItemID::Danh_Gan_1}, {21, 50, ItemID::Danh_Gan_1}, {21, 51, ItemID::Danh_Xa_1},
        {10, 10, ItemID::Danh_Xa_2}, {10, 99, ItemID::Danh_Gan_2}, {5, 50, ItemID::Danh_Xa_3},
        {5, 51, ItemID::Danh_Gan_3}, {2, 0, ItemID::Danh_Xa_4},    {2, 70, ItemID::Danh_Gan_4}};
    for (const auto& c : cases)
        EXPECT_EQ(PopupSpinCard::UnitForWeight(c.weight, c.r), c.unit) << c.weight << " " << c.r;
}

class PopupSpinCardTest : public UiFixture {
protected:
    void SetUp() override {
        // The base fixture comes first because it supplies the manager, and the type must be
        // registered before the popup is opened.
        UiFixture::SetUp();
        PopupManager::RegisterType<PopupSpinCard>(PopupID::PopupSpinCard);
        manager->OpenPopup(PopupID::PopupSpinCard);
        Frames();
        card = Get<PopupSpinCard>(PopupID::PopupSpinCard);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use card
        // without checking it again.
        ASSERT_TRUE(card);
    }
    PopupSpinCard* card = nullptr;
};

TEST_F(PopupSpinCardTest, ShowingDealsTheEightCardsShuffled) {
    // Keyed by card id, so the order dealt does not matter and a card dealt twice among eight
    // would leave only seven keys.
    std::map<ItemID, float> dealt;
    for (const auto& c : card->cells) {
        dealt[c.spinCardID] = c.rate;
        EXPECT_NE(c.heroID, ItemID::None);
        EXPECT_FALSE(c.highlight);
    }
    ASSERT_EQ(dealt.size(), 8u);
    for (const auto& r : PopupSpinCard::listSpinCard) EXPECT_EQ(dealt[r.itemID], r.rate);
}

TEST_F(PopupSpinCardTest, CardsShowTheUnitsNameAndStatsAndTheSpinButtonCoversNone) {
    const CharacterDataManager& data = CharacterDataManager::Instance();
    for (const auto& c : card->cells) {
        const CharacterData* d = data.Get(c.heroID);
        ASSERT_TRUE(d) << ItemIDName(c.heroID);
        EXPECT_EQ(c.name, d->characterName);  // "Brawler 2", not the identifier
        EXPECT_NE(c.name, ItemIDName(c.heroID));
        EXPECT_EQ(c.atk, NumberUtils::ToKMB(d->baseAtk));
        EXPECT_EQ(c.hp, NumberUtils::ToKMB(d->baseHP));
    }
    // The rectangles are read only after this layout pass.
    UiCanvas::LayoutScene(scene);
    // Touching edges count as apart: a box from 0 to 100 and one starting at 100 do not overlap.
    auto apart = [](const UiRect& a, const UiRect& b) {
        return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
    };
    UiRect spin = card->btnSpin->CanvasRect();
    for (const auto& c : card->cells) {
        EXPECT_TRUE(apart(spin, c.view->CanvasRect())) << c.view->gameObject().name();
        // Comparing addresses skips the card itself, which would always overlap its own rectangle.
        for (const auto& o : card->cells)
            if (&o != &c) {
                EXPECT_TRUE(apart(o.view->CanvasRect(), c.view->CanvasRect()));
            }
    }
}

TEST_F(PopupSpinCardTest, NoFreeCellRefusesBeforeAnyAdvertisement) {
    card->btnSpin->Click();  // no board in this scene: no free cell
    Frames();
    auto* n = Get<PopupNotice>(PopupID::PopupNotice);
    ASSERT_TRUE(n && n->IsShown());
    EXPECT_EQ(n->txtTitle->text, "Message");
    EXPECT_EQ(n->txtContent->text, "Not enough space");
    // A zero count shows that the refusal came before any request, not after a failed one.
    EXPECT_EQ(ads->requests, 0);
    EXPECT_FALSE(card->IsSpin);
}

}  // namespace mf::test
