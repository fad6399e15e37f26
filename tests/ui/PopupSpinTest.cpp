// The lucky spin: its multipliers read from the captions, the reward under the arrow from the
// first frame, the payment credited whole at the claim while the coins fly, the no-thanks
// button after 2 s of real time, the failed advertisement, and what closing loads.

#include <algorithm>
#include <cstdint>

#include "core/ItemID.h"
#include "core/NumberUtils.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "tests/ui/UiFixture.h"
#include "ui/FxClaimItem.h"
#include "ui/PopupSpin.h"

namespace mf::test {

class PopupSpinTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        PopupManager::RegisterType<PopupSpin>(PopupID::PopupSpin);
        User::Instance().SetItem(ItemID::Gold, 100);
    }
    PopupSpin* Open(bool win, int reward) {
        manager->Open<PopupSpin>(PopupID::PopupSpin,
                                 [=](PopupSpin* p) { p->SetData(win, reward); });
        Frames();
        return Get<PopupSpin>(PopupID::PopupSpin);
    }
    int Gold() { return User::Instance().Item(ItemID::Gold); }
    int Loads() const { return int(screens.scenes.size()); }
    bool& offerBonus = screens.offerBonus;
};

TEST(PopupSpinCaptions, MultiplierIsTheCaptionWithoutXOrOne) {
    struct Case {
        const char* caption;
        int mul;
    } cases[] = {{"x2", 2}, {"x5", 5},   {"X3", 3},   {"3x", 3}, {"x", 1},
                 {"", 1},   {"x2.5", 1}, {"five", 1}, {"x-2", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(PopupSpin::ParseMultiplier(c.caption), c.mul) << c.caption;
}

TEST(PopupSpinCaptions, AuthoredWheelHasEightSegmentsOfTwoToFiveWithAFive) {
    PopupSpin spin;
    bool five = false;
    for (const auto& c : spin.captions) {
        int m = PopupSpin::ParseMultiplier(c);
        EXPECT_GE(m, 2) << c;
        EXPECT_LE(m, 5) << c;
        five = five || m == 5;
    }
    EXPECT_TRUE(five);
}

TEST(PopupSpinCaptions, SegmentsCoverFortyFiveDegreesClockwiseFromTheTop) {
    // The arrow turns by -7 degrees a frame: angles fall from 360, so segment 0 comes first.
    EXPECT_EQ(PopupSpin::SegmentAt(0), 0);
    EXPECT_EQ(PopupSpin::SegmentAt(359), 0);
    EXPECT_EQ(PopupSpin::SegmentAt(315.5f), 0);
    EXPECT_EQ(PopupSpin::SegmentAt(314.5f), 1);
    EXPECT_EQ(PopupSpin::SegmentAt(1), 7);
    EXPECT_EQ(PopupSpin::SegmentAt(-10), 0);
}

TEST_F(PopupSpinTest, ClaimInTheFirstFramePaysTheSegmentUnderTheArrow) {
    manager->Open<PopupSpin>(PopupID::PopupSpin, [](PopupSpin* p) { p->SetData(true, 500); });
    PopupSpin* spin = Get<PopupSpin>(PopupID::PopupSpin);
    ASSERT_TRUE(spin);
    // Shown, and no frame has turned the arrow yet.
    ASSERT_TRUE(spin->IsShown());
    int mul = spin->muls[size_t(PopupSpin::SegmentAt(spin->arrowAngle))];
    EXPECT_EQ(spin->mulReward, 500 * mul);
    EXPECT_EQ(spin->txtReward->text, std::to_string(500 * mul));
    spin->OnClaim();
    EXPECT_EQ(Gold(), 100 + 500 * mul);
}

TEST_F(PopupSpinTest, ArrowTurnsAndRewardFollowsTheSegment) {
    PopupSpin* spin = Open(true, 100);
    for (int k = 0; k < 60; ++k) {
        Frames();
        EXPECT_EQ(spin->spinIdx, PopupSpin::SegmentAt(spin->arrowAngle));
        EXPECT_EQ(spin->mulReward, 100 * spin->muls[size_t(spin->spinIdx)]);
    }
}

TEST_F(PopupSpinTest, PaymentIsCreditedAtTheClaimAndTheCounterStepsAsCoinsLand) {
    GameScene& hud = Hud();
    hud.ShowGold();
    PopupSpin* spin = Open(true, 500);
    int landed = 0;
    GameEvent::OnItemChanged.Subscribe(this, [&](ItemID id, int) { landed += id == ItemID::Gold; });
    // 500 x 3 = 1500: ten coins of 50 fly, then the other 1000 shows.
    spin->Pay(1500);
    EXPECT_EQ(Gold(), 1600);  // all of it in the store at once: a game killed mid-flight keeps it
    EXPECT_EQ(hud.txtGold->text, "100");
    EXPECT_EQ(landed, 1);
    Seconds(1.05);
    EXPECT_EQ(hud.txtGold->text, "150");
    Seconds(0.2);
    EXPECT_EQ(hud.txtGold->text, "200");
    Seconds(1.7);  // the tenth lands at 2.8 s
    EXPECT_EQ(hud.txtGold->text, "1600");
    EXPECT_EQ(hud.coinsInFlight, 0);
    EXPECT_EQ(Gold(), 1600);
    EXPECT_EQ(landed, 1);  // the store changed once
    // Paying again in the same showing does nothing.
    spin->Pay(1500);
    EXPECT_EQ(Gold(), 1600);
    Seconds(0.8);
    EXPECT_FALSE(Shown(PopupID::PopupSpin));
    EXPECT_EQ(Loads(), 1);
}

TEST_F(PopupSpinTest, ARichPlayersWinningsStopAtTheLargestTotalInsteadOfWrapping) {
    constexpr int kMax = 2147483647;
    GameScene& hud = Hud();
    User::Instance().SetItem(ItemID::Gold, 2'000'000'000);
    // A reward so large that any multiplier passes the 32-bit range.
    PopupSpin* spin = Open(true, 1'500'000'000);
    EXPECT_EQ(spin->mulReward, kMax);
    spin->OnClaim();
    EXPECT_EQ(Gold(), kMax);
    Seconds(3.0);
    EXPECT_EQ(hud.coinsInFlight, 0);
    EXPECT_EQ(hud.txtGold->text, NumberUtils::ToKMB(kMax));
}

TEST_F(PopupSpinTest, SmallRewardFliesNoCoinsAndStillCloses) {
    PopupSpin* spin = Open(false, 30);
    spin->Pay(30);
    EXPECT_EQ(Gold(), 130);
    // The (empty) flight is over at once: the popup closes then, not half a second later.
    Seconds(0.3);
    EXPECT_FALSE(Shown(PopupID::PopupSpin));
    EXPECT_EQ(Loads(), 1);
}

TEST_F(PopupSpinTest, NoThanksAppearsAfterTwoSecondsOfRealTimeAndPaysThePlainReward) {
    PopupSpin* spin = Open(false, 1000);
    EXPECT_EQ(spin->txtEarn->text, "Collect +1000");
    EXPECT_EQ(spin->txtTitle->text, "DEFEAT");
    Time::SetTimeScale(0);  // under a pause the wait still runs
    Seconds(1.9);
    EXPECT_FALSE(spin->btnNoThanks->gameObject().activeSelf());
    Seconds(0.2);
    ASSERT_TRUE(spin->btnNoThanks->gameObject().activeSelf());
    spin->btnNoThanks->Click();
    EXPECT_EQ(Gold(), 1100);
}

TEST_F(PopupSpinTest, FailedAdvertisementShowsRetryPaysNothingAndTurnsAgain) {
    PopupSpin* spin = Open(true, 500);
    ads->available = false;
    spin->btnClaim->Click();
    Frames();
    EXPECT_EQ(Gold(), 100);
    EXPECT_TRUE(spin->isRotate);
    auto* notice = Get<PopupNotice>(PopupID::PopupNotice);
    ASSERT_TRUE(notice && notice->IsShown());
    EXPECT_EQ(notice->txtTitle->text, "RETRY");
    EXPECT_EQ(notice->txtContent->text, "Video Ads not available");
    // A second failure opens the notice again once the first has closed.
    notice->btnClose->Click();
    Seconds(0.5);
    spin->btnClaim->Click();
    Frames();
    EXPECT_TRUE(notice->IsShown());
    EXPECT_EQ(ads->requests, 2);
}

TEST_F(PopupSpinTest, BackActionDoesNotSkipTheReward) {
    Open(true, 100);
    manager->CloseCurrentPopup();
    Seconds(0.5);
    EXPECT_TRUE(Shown(PopupID::PopupSpin));
    EXPECT_EQ(Loads(), 0);
}

TEST_F(PopupSpinTest, ClosingOffersTheBonusLevelOrLoadsTheNextMatchOnce) {
    offerBonus = true;
    PopupSpin* spin = Open(true, 100);
    spin->Close();
    spin->Close();
    Seconds(0.5);
    EXPECT_EQ(Loads(), 0);
    EXPECT_FALSE(spin->isRotate);
    offerBonus = false;
    spin = Open(true, 100);
    spin->Close();
    spin->Close();
    Seconds(0.5);
    EXPECT_EQ(Loads(), 1);
}

}  // namespace mf::test

namespace mf::test {

// The win's confetti falls behind the wheel's captions: its bursts come first among the panel's
// parts, so the title, the texts and the wheel are drawn over them; a loss throws none.
TEST_F(PopupSpinTest, WinConfettiFallsBehindTheCaptions) {
    for (bool win : {true, false}) {
        PopupSpin* spin = Open(win, 500);
        ASSERT_TRUE(spin && spin->rootObj);
        Seconds(2.1);  // one burst a second
        int flying = 0;
        size_t lastBurst = 0, firstOther = SIZE_MAX;
        for (Transform* k : spin->rootObj->transform().children()) {
            const size_t at = k->GetSiblingIndex();
            if (k->gameObject().GetComponent<ConfettiBurst>()) {
                lastBurst = std::max(lastBurst, at);
                flying += k->gameObject().activeSelf() ? 1 : 0;
            } else {
                firstOther = std::min(firstOther, at);
            }
        }
        EXPECT_EQ(flying, win ? 2 : 0);
        EXPECT_LT(lastBurst, firstOther);
        spin->OnNoThanks();
        Seconds(5.0);  // the coins land, then it closes
        ASSERT_FALSE(spin->IsShown());
    }
}

}  // namespace mf::test
