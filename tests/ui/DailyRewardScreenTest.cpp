// The reward calendar screen and its claim popup: what each cell offers, the free claim paid only
// once the claim popup has opened, the coin flight after the whole reward was credited, the
// early claim and the doubling through advertisements (and their failures), and unit rewards
// without a board.

#include "backends/null/ManualClock.h"
#include "player/DailyRewardManager.h"
#include "player/TimeSchedule.h"
#include "player/UserHero.h"
#include "tests/ui/UiFixture.h"
#include "ui/DailyRewardCellView.h"
#include "ui/ItemValueCell.h"
#include "ui/PopupClaimItem.h"
#include "ui/PopupDailyReward.h"

namespace mf::test {

// The stores outlive the scene whose popups use them (a base destroyed after the fixture's scene).
struct DailyStores {
    ManualClock clock{1772704800000};  // 2026-03-05 10:00 UTC
    std::unique_ptr<TimeSchedule> schedule;
    std::unique_ptr<DailyRewardManager> daily;
};

class DailyRewardScreenTest : protected DailyStores, public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        schedule = std::make_unique<TimeSchedule>(clock, ScheduleData::LoadContent());
        schedule->Init();
        daily = std::make_unique<DailyRewardManager>(*schedule);
        daily->Init();
        PopupDailyReward::RegisterTemplates(*daily, *schedule, User::Instance());
    }
    void TearDown() override {
        PopupManager::UnregisterTemplate(PopupID::PopupDailyReward);
        PopupManager::UnregisterTemplate(PopupID::PopupClaimItem);
        UiFixture::TearDown();
    }
    PopupDailyReward& Calendar() {
        manager->OpenPopup(PopupID::PopupDailyReward);
        Seconds(0.4);
        auto* p = Get<PopupDailyReward>(PopupID::PopupDailyReward);
        EXPECT_TRUE(p && Shown(PopupID::PopupDailyReward));
        return *p;
    }
    // Claims the days before `day` so that it is the next one, its countdown running.
    void Reach(int day) {
        for (int d = 0; d < day; ++d) {
            daily->UnlockNewDay();
            ASSERT_TRUE(daily->ClaimReward(d));
        }
    }
    static bool On(UiElement* e) { return e && e->gameObject().activeInHierarchy(); }
    int Gold() { return User::Instance().Item(ItemID::Gold); }
    PopupClaimItem* Claim() { return Get<PopupClaimItem>(PopupID::PopupClaimItem); }
};

TEST_F(DailyRewardScreenTest, CellsOfferWhatTheirDayAllows) {
    Reach(2);
    PopupDailyReward& p = Calendar();
    for (int d = 0; d < 7; ++d) {
        DailyRewardCellView* c = p.cells[size_t(d)];
        SCOPED_TRACE(d);
        EXPECT_EQ(c->txtDay->text, "Day " + std::to_string(d + 1));
        EXPECT_EQ(On(c->objTick), d < 2);
        EXPECT_EQ(On(c->btnClaimAds), d == 2);  // early, while its countdown runs
        EXPECT_FALSE(On(c->btnClaim));
    }
    EXPECT_EQ(p.cells[0]->itemValueCells[0]->txtValue->text, "1000");  // coins: no prefix
    EXPECT_EQ(p.cells[2]->itemValueCells[0]->txtValue->text, "x1");
    EXPECT_NE(p.cells[2]->txtDmg->text, "");
    EXPECT_EQ(p.cells[1]->txtDmg->text, "");
    EXPECT_EQ(p.txtRemainTime->text, "Free after 14:00:00");
    // The countdown ends while the screen is open: the free claim appears.
    clock.AdvanceMs(86400LL * 1000);
    Frames();
    EXPECT_TRUE(On(p.cells[2]->btnClaim));
    EXPECT_FALSE(On(p.cells[2]->btnClaimAds));
    EXPECT_EQ(p.txtRemainTime->text, "");
}

TEST_F(DailyRewardScreenTest, TheClaimIsMadeByTheClaimPopupOnceItHasOpened) {
    GameScene& hud = Hud();
    Frames();  // the scene's start
    hud.ShowGold();
    PopupDailyReward& p = Calendar();
    p.cells[0]->btnClaim->Click();
    EXPECT_EQ(daily->Day(), 0);  // not before the claim popup has opened
    Seconds(0.4);
    ASSERT_TRUE(Shown(PopupID::PopupClaimItem));
    EXPECT_EQ(daily->Day(), 1);
    // The whole reward is in the store at the claim; the counter catches up as coins land.
    EXPECT_EQ(Gold(), 1512);
    EXPECT_EQ(hud.coinsInFlight, 1000);
    Seconds(3.5);
    EXPECT_EQ(hud.txtGold->text, "1512");
    EXPECT_EQ(Gold(), 1512);
    EXPECT_TRUE(On(p.cells[0]->objTick));
    EXPECT_TRUE(On(p.cells[1]->btnClaimAds));
    // Without a claim popup to open, a claim neither pays nor moves the calendar.
    Claim()->Close();
    Seconds(0.5);
    PopupManager::UnregisterTemplate(PopupID::PopupClaimItem);
    daily->UnlockNewDay();
    p.ApplyStates();
    p.cells[1]->btnClaim->Click();
    Seconds(0.5);
    EXPECT_EQ(daily->Day(), 1);
    EXPECT_EQ(Gold(), 1512);
    EXPECT_TRUE(On(p.cells[1]->btnClaim));
}

TEST_F(DailyRewardScreenTest, CoinsFlyInFiftiesAndTheRestLandsAtTheEnd) {
    GameScene& hud = Hud();
    Frames();
    struct Case {
        int reward;
        const char* after1s;  // the counter one flight in
    } cases[] = {{1000, "562"}, {120, "562"}, {30, "542"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        User::Instance().SetItem(ItemID::Gold, 512);
        hud.coinsInFlight = 0;
        hud.ShowGold();
        auto* claim = dynamic_cast<PopupClaimItem*>(manager->GetPopup(PopupID::PopupClaimItem));
        if (!claim) {
            manager->OpenPopup(PopupID::PopupClaimItem);
            Frames();
            claim = Claim();
        }
        ASSERT_TRUE(claim);
        claim->SetData(-1, {ItemID::Gold, c.reward}, false);  // no day: pays only when asked
        claim->OnClaim(1);
        EXPECT_EQ(Gold(), 512 + c.reward);
        Seconds(1.05);
        EXPECT_EQ(hud.txtGold->text, c.after1s);
        Seconds(2.5);
        EXPECT_EQ(hud.txtGold->text, std::to_string(512 + c.reward));
    }
}

TEST_F(DailyRewardScreenTest, EarlyClaimAndDoublingPayOnlyForAWatchedAdvertisement) {
    Reach(1);
    const int before = Gold();
    PopupDailyReward& p = Calendar();
    // A failed advertisement pays nothing and leaves the day claimable.
    ads->available = false;
    p.cells[1]->btnClaimAds->Click();
    Seconds(0.4);
    EXPECT_EQ(daily->Day(), 1);
    EXPECT_EQ(Gold(), before);
    EXPECT_TRUE(On(p.cells[1]->btnClaimAds));
    ASSERT_TRUE(Shown(PopupID::PopupNotice));
    EXPECT_EQ(Get<PopupNotice>(PopupID::PopupNotice)->txtTitle->text, "RETRY");
    Get<PopupNotice>(PopupID::PopupNotice)->Close();
    Seconds(0.5);
    ads->available = true;
    p.cells[1]->btnClaimAds->Click();
    Seconds(0.4);
    EXPECT_EQ(daily->Day(), 2);
    EXPECT_EQ(Gold(), before + 2500);
    PopupClaimItem* claim = Claim();
    ASSERT_TRUE(claim && claim->btnAds);
    Seconds(3);  // the flight is over: the interface is no longer locked
    ads->available = false;
    claim->btnAds->Click();
    EXPECT_EQ(Gold(), before + 2500);
    EXPECT_TRUE(claim->btnAds->interactable);
    Get<PopupNotice>(PopupID::PopupNotice)->Close();
    Seconds(0.5);
    ads->available = true;
    claim->btnAds->Click();
    EXPECT_EQ(Gold(), before + 5000);
    EXPECT_FALSE(On(claim->btnAds));
    claim->OnAds();  // a third copy is never paid
    EXPECT_EQ(Gold(), before + 5000);
    EXPECT_EQ(daily->Day(), 2);
}

TEST_F(DailyRewardScreenTest, AUnitRewardWithoutABoardWaitsAndUnlocksItsHero) {
    Reach(6);
    daily->UnlockNewDay();
    User& u = User::Instance();
    ASSERT_FALSE(u.GetHero(ItemID::Danh_Xa_5)->Unlocked());
    PopupDailyReward& p = Calendar();
    p.cells[6]->btnClaim->Click();
    Seconds(0.4);
    EXPECT_EQ(daily->Day(), 7);
    EXPECT_EQ(u.GetListWaitingUnits(), std::vector<ItemID>{ItemID::Danh_Xa_5});
    EXPECT_TRUE(u.GetHero(ItemID::Danh_Xa_5)->Unlocked());
}

}  // namespace mf::test
