#include <gtest/gtest.h>

#include <algorithm>

#include "backends/null/ManualClock.h"
#include "board/GridCreator.h"
#include "player/PlayerCatalog.h"
#include "player/ShopManager.h"
#include "player/TimeSchedule.h"
#include "tests/player/LogCapture.h"
#include "tests/ui/UiFixture.h"
#include "ui/PopupChallengeMode.h"
#include "ui/PopupShop.h"

namespace mf {
namespace {

// The countdowns outlive the scene whose shop uses them.
struct ShopClock {
    ManualClock clock{1772704800000};  // 2026-03-05 10:00 UTC
    std::unique_ptr<TimeSchedule> schedule;
};

class SideScreensTest : protected ShopClock, public test::UiFixture {
protected:
    // The shipped levels: the challenges and their rewards.
    void SetUp() override {
        UiFixture::SetUp();
        std::vector<std::string> errors;
        GridCreator::SetInstance(GridCreator::LoadFile(
            std::string(MF_SOURCE_ASSETS) + "/Managers/GridCreator.json", errors));
    }
    void TearDown() override {
        GridCreator::SetInstance(nullptr);
        PopupManager::UnregisterTemplate(PopupID::PopupShop);
        PopupManager::UnregisterTemplate(PopupID::PopupChallengeMode);
        PlayerCatalog::Install(nullptr);
        UiFixture::TearDown();
    }
    ShopManager& Shop() {
        shop_ = std::make_unique<ShopManager>(PlayerCatalog::Current(), [] { return 1766400000; });
        shop_->Init();
        schedule = std::make_unique<TimeSchedule>(clock, ScheduleData::LoadContent());
        schedule->Init();
        PopupManager::RegisterTemplate(PopupID::PopupShop, [this](GameObject& parent) {
            return PopupManager::MakeOf<PopupShop>(parent, PopupID::PopupShop, *shop_,
                                                   User::Instance(), *schedule);
        });
        PopupManager::RegisterTemplate(PopupID::PopupChallengeMode, [this](GameObject& parent) {
            return PopupManager::MakeOf<PopupChallengeMode>(parent, PopupID::PopupChallengeMode,
                                                            *shop_, User::Instance());
        });
        return *shop_;
    }
    void Levels(int playing, int challenge) {
        User::Instance().SetItem(ItemID::PlayingLevel, playing);
        User::Instance().SetItem(ItemID::playingLevelChallenge, challenge);
    }
    static bool On(UiElement* e) { return e && e->gameObject().activeSelf(); }
    std::unique_ptr<ShopManager> shop_;
};

TEST_F(SideScreensTest, TheMapTabTellsHowEachLockedMapIsWonAndOnlyUnlockedOnesCanBeChosen) {
    ShopManager& shop = Shop();
    shop.UnlockMapsByLevel(0);
    manager->Open<PopupShop>(PopupID::PopupShop,
                             [](PopupShop* p) { p->SetData(PopupShop::PopupShopTab::ShopMap); });
    Frames(2);
    auto* p = Get<PopupShop>(PopupID::PopupShop);
    ASSERT_TRUE(p);
    auto cell = [&](ItemID id) {
        return *std::find_if(p->mapCells.begin(), p->mapCells.end(),
                             [id](const auto& c) { return c.mapID == id; });
    };
    auto text = [](UiText* t) {
        std::string s = t->text;
        std::replace(s.begin(), s.end(), '\n', ' ');
        return s;
    };
    EXPECT_EQ(text(cell(ItemID::mapBG_2).txtLock), "Unlock At Level 8");
    EXPECT_EQ(text(cell(ItemID::shop_map_1).txtLock), "Defeat Marksman 4 to unlock");
    EXPECT_EQ(cell(ItemID::shop_map_3).txtHp->text, "All hit point <color=green>+ 15%</color>");
    EXPECT_TRUE(On(cell(ItemID::mapBG_1).selected));
    EXPECT_FALSE(On(cell(ItemID::mapBG_1).btnSelect));  // the map in use
    EXPECT_FALSE(On(cell(ItemID::shop_map_1).btnSelect));
    shop.UnlockReward(ItemID::shop_map_1);
    ASSERT_TRUE(cell(ItemID::mapBG_1).btnSelect->CanClick());
    cell(ItemID::mapBG_1).btnSelect->Click();
    EXPECT_EQ(shop.UsingMap(), ItemID::mapBG_1);
    EXPECT_TRUE(shop.IsUserSelect());
    EXPECT_TRUE(On(cell(ItemID::shop_map_1).btnSelect));
}

// On level 3 an advertisement pays r x (3 x 200 + 1000) with r from 2 to 4, whole at the
// claim; each one starts the wait before the next, the fifth of the day turns the button off
// until the day's countdown runs out, and then the count starts again from 0.
TEST_F(SideScreensTest, TheCoinTabPaysAdvertisementsUpToTheDailyLimitAndResetsNextDay) {
    Shop();
    Levels(3, 0);
    manager->Open<PopupShop>(PopupID::PopupShop,
                             [](PopupShop* p) { p->SetData(PopupShop::PopupShopTab::ShopGold); });
    Frames(2);
    auto* p = Get<PopupShop>(PopupID::PopupShop);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->adsCell.btnClaim->interactable);
    for (int k = 1; k <= 5; ++k) {
        const int before = User::Instance().Item(ItemID::Gold);
        const int reward = p->adsCell.reward;
        EXPECT_TRUE(reward == 3200 || reward == 4800 || reward == 6400) << reward;
        p->OnClaimAds();
        EXPECT_EQ(User::Instance().Item(ItemID::Gold), before + reward);
        EXPECT_EQ(p->adsCell.txtRemainToday->text, "Remaining Today : " + std::to_string(k) + "/5");
        Seconds(3);
        if (k == 5) break;
        // The wait: a claim during it pays nothing; the button comes back when it ends.
        EXPECT_FALSE(p->adsCell.btnClaim->interactable) << k;
        EXPECT_EQ(p->adsCell.txtResetTime->text, "Reset Time: 5m 0s");
        const int gold = User::Instance().Item(ItemID::Gold);
        p->OnClaimAds();
        EXPECT_EQ(User::Instance().Item(ItemID::Gold), gold);
        clock.AdvanceSeconds(5 * 60);
        Frames(1);
        EXPECT_TRUE(p->adsCell.btnClaim->interactable) << k;
        EXPECT_EQ(p->adsCell.txtResetTime->text, "");
    }
    // The fifth: off for the rest of the day, the text counting down to midnight (10:25 now).
    clock.AdvanceSeconds(5 * 60);
    Frames(1);
    EXPECT_FALSE(p->adsCell.btnClaim->interactable);
    EXPECT_EQ(p->adsCell.txtResetTime->text, "Reset Time: 13:35:00");
    const int gold = User::Instance().Item(ItemID::Gold);
    p->OnClaimAds();
    EXPECT_EQ(User::Instance().Item(ItemID::Gold), gold);
    EXPECT_EQ(ads->requests, 5);
    // Past midnight: the count is 0 again and saved, and the button is on at once.
    clock.AdvanceSeconds(14 * 3600);
    Frames(1);
    EXPECT_EQ(shop_->AdsWatchToday(), 0);
    EXPECT_EQ(p->adsCell.txtRemainToday->text, "Remaining Today : 0/5");
    EXPECT_TRUE(p->adsCell.btnClaim->interactable);
    p->OnClaimAds();
    EXPECT_EQ(ads->requests, 6);
    EXPECT_EQ(shop_->AdsWatchToday(), 1);
}

// A challenge whose map reward the shop has no record of is shown and paid as coins and its
// unit, with a log line naming the map, instead of reading a record that is not there.
TEST_F(SideScreensTest, AChallengeMapWithoutAShopRecordIsSkippedWithALogLine) {
    auto catalog = std::make_shared<PlayerCatalog>();
    std::erase_if(catalog->listMapItems,
                  [](const MapInfo& m) { return m.map == ItemID::shop_map_1; });
    PlayerCatalog::Install(catalog);
    Shop();
    Levels(7, 4);
    test::LogCapture log;
    manager->OpenPopup(PopupID::PopupChallengeMode);
    Frames(2);
    auto* p = Get<PopupChallengeMode>(PopupID::PopupChallengeMode);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->level, 0);  // the first cleared, unclaimed challenge
    p->OnSelect(3);
    ASSERT_EQ(p->mapID, ItemID::shop_map_1);
    EXPECT_FALSE(On(p->mapBlock));
    EXPECT_TRUE(On(p->goldBlock));
    const auto lines = log.Problems();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("shop_map_1") != std::string::npos;
    }));
    const int before = User::Instance().Item(ItemID::Gold);
    p->OnReward();
    EXPECT_EQ(User::Instance().Item(ItemID::Gold), before + 3 * 1000 + 4300);
    EXPECT_EQ(shop_->UsingMap(), ItemID::None);
}

TEST_F(SideScreensTest, TheFightButtonWaitsForLevelSevenAndTheCurrentChallenge) {
    Shop();
    Levels(5, 1);
    manager->OpenPopup(PopupID::PopupChallengeMode);
    Frames(2);
    auto* p = Get<PopupChallengeMode>(PopupID::PopupChallengeMode);
    ASSERT_TRUE(p);
    EXPECT_FALSE(On(p->btnFight));
    EXPECT_TRUE(On(p->unlockText));
    EXPECT_EQ(p->unlockText->text, "Reach level 7 to unlock");
    p->Close();
    Frames(60);
    Levels(6, 1);
    manager->OpenPopup(PopupID::PopupChallengeMode);
    Frames(2);
    EXPECT_EQ(p->level, 0);
    EXPECT_FALSE(On(p->btnFight));  // challenge 0 is cleared
    EXPECT_EQ(p->chestAnim, "click");
    p->OnSelect(1);
    EXPECT_TRUE(On(p->btnFight));
    // The reward of a challenge not yet cleared does nothing.
    const int gold = User::Instance().Item(ItemID::Gold);
    p->OnReward();
    EXPECT_EQ(User::Instance().Item(ItemID::Gold), gold);
    p->OnSelect(2);
    EXPECT_FALSE(On(p->btnFight));
    EXPECT_TRUE(On(p->lockMarker));
    EXPECT_EQ(p->txtReward->text, "Clear previous boss to unlock");
}

}  // namespace
}  // namespace mf
