#include <gtest/gtest.h>

#include "board/GridCreator.h"
#include "player/PlayerCatalog.h"
#include "player/ShopManager.h"
#include "tests/ui/UiFixture.h"
#include "ui/TutorialManager.h"

namespace mf {
namespace {

class TutorialTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        std::vector<std::string> errors;
        GridCreator::SetInstance(GridCreator::LoadFile(
            std::string(MF_SOURCE_ASSETS) + "/Managers/GridCreator.json", errors));
        shop = std::make_unique<ShopManager>(PlayerCatalog::Current(), [] { return 1766400000; });
        shop->Init();
    }
    void TearDown() override {
        GridCreator::SetInstance(nullptr);
        PlayerCatalog::Install(nullptr);
        UiFixture::TearDown();
    }
    std::unique_ptr<ShopManager> shop;
};

DoiHinh Formation(std::vector<ItemID> ids) {
    DoiHinh d;
    for (size_t i = 0; i < ids.size(); ++i) {
        d.quanIDs.push_back(ids[i]);
        d.quanSlots.push_back(int2(int(i), 1));
    }
    return d;
}

TEST_F(TutorialTest, TheSecondLevelsFormationHasTwoOrThreeUnitsAndNoEmptyEntry) {
    using I = ItemID;
    struct Case {
        std::vector<I> old;
        std::vector<I> ids;
        std::vector<int2> cells;
    } cases[] = {
        // The new player's army after the first level: three units.
        {{I::Danh_Xa_1, I::Danh_Gan_1, I::Danh_Xa_1},
         {I::Danh_Gan_1, I::Danh_Xa_1, I::Danh_Xa_1},
         {int2(2, 2), int2(0, 0), int2(4, 0)}},
        // No basic ranged unit: the melee unit and the first other unit.
        {{I::Danh_Gan_1, I::Danh_Xa_2, I::Danh_Gan_3},
         {I::Danh_Gan_1, I::Danh_Xa_2},
         {int2(2, 2), int2(0, 0)}},
        // Nothing but basic melee units, or nothing at all: no entry without a unit.
        {{I::Danh_Gan_1, I::Danh_Gan_1}, {I::Danh_Gan_1}, {int2(2, 2)}},
        {{}, {I::Danh_Gan_1}, {int2(2, 2)}},
    };
    for (const Case& c : cases) {
        DoiHinh out = TutorialManager::Level2Formation(Formation(c.old));
        EXPECT_EQ(out.quanIDs, c.ids);
        EXPECT_EQ(out.quanSlots, c.cells);
        EXPECT_EQ(out.quanIDs.size(), out.quanSlots.size());
    }
}

TEST_F(TutorialTest, TheMapTutorialWaitsForAChallengeWithAMapToClaim) {
    const GridCreator& grid = GridCreator::Instance();
    // Challenges 0 to 2 pay coins, challenge 3 a map.
    EXPECT_EQ(TutorialManager::ClaimableMapChallenge(grid, shop.get(), 1), -1);
    EXPECT_EQ(TutorialManager::ClaimableMapChallenge(grid, shop.get(), 3), -1);
    EXPECT_EQ(TutorialManager::ClaimableMapChallenge(grid, shop.get(), 4), 3);
    GridCreator::SetUserClaimChallengeReward(3);
    EXPECT_EQ(TutorialManager::ClaimableMapChallenge(grid, shop.get(), 6), -1);
    EXPECT_EQ(TutorialManager::ClaimableMapChallenge(grid, nullptr, 4), -1);
}

// The first level's script in a HUD without a board: the hand on the ranged buy button, hidden
// while a popup is open and back when it closes; buying moves the script on; with skipTut set
// nothing starts.
TEST_F(TutorialTest, TheHandStepsAsideForAPopupAndSkipTutStartsNothing) {
    GameScene& hud = Hud();
    GameObject* canvas = UiFactory::Canvas(scene, "TutorialManager", TutorialManager::SortingOrder);
    auto* tut = canvas->AddComponent<TutorialManager>(ctx, *shop);
    tut->Build();
    User& user = User::Instance();
    user.SetSessionCount(0);
    tut->Init();
    Frames(2);
    EXPECT_EQ(tut->running(), TutID::Level1);
    ASSERT_TRUE(tut->step().has_value());
    EXPECT_EQ(*tut->step(), TutUI::BtnBuyRange);
    EXPECT_EQ(tut->target()->gameObject().name(), "btnBuyRange");
    EXPECT_TRUE(tut->handShown());
    EXPECT_FALSE(hud.btnPlay->gameObject().activeSelf());

    manager->OpenPopup(test::kPlain);
    Frames(2);
    EXPECT_FALSE(tut->handShown());
    EXPECT_FALSE(tut->blockerShown());
    manager->GetPopup(test::kPlain)->Close();
    Seconds(1);
    EXPECT_TRUE(tut->handShown());
    EXPECT_TRUE(tut->blockerShown());

    GameEvent::OnClickTut.Invoke();
    Seconds(1);
    EXPECT_NE(tut->step(), std::optional<TutUI>(TutUI::BtnBuyRange));
    EXPECT_FALSE(hud.btnBuyRange->gameObject().activeSelf());

    TutorialManager::skipTut(true);
    EXPECT_EQ(tut->running(), TutID::None);
    EXPECT_FALSE(tut->blockerShown());
    tut->Init();
    Frames(2);
    EXPECT_EQ(tut->running(), TutID::None);
    EXPECT_FALSE(user.IsCompletedTutID(TutID::Level1));
    TutorialManager::skipTut(false);
}

}  // namespace
}  // namespace mf
