// The seven-day calendar: its rewards, the states of a new player, a claim, a claim out of turn,
// the end of the calendar, a moved clock that grants one day at most, and a damaged counter.

#include "backends/null/ManualClock.h"
#include "player/DailyRewardManager.h"
#include "player/TimeSchedule.h"
#include "tests/player/PlayerTestSupport.h"

namespace mf::test {

namespace {
constexpr std::int64_t kDayMs = 86400LL * 1000;
using S = DailyRewardState;
}  // namespace

// Days are numbered from 0 here, so the calendar runs from day 0 to day 6 with one reward each.
TEST(DailyRewardCalendar, SevenDaysOfOneRewardEach) {
    const std::vector<ItemValue> want = {
        {ItemID::Gold, 1000},   {ItemID::Gold, 2500}, {ItemID::Danh_Gan_1, 1}, {ItemID::Gold, 4500},
        {ItemID::Danh_Xa_1, 1}, {ItemID::Gold, 6500}, {ItemID::Danh_Xa_5, 1}};
    const auto days = DailyRewardManager::BuildCalendar();
    // Stops the test on a length mismatch, since the loop below indexes want by the position in
    // days.
    ASSERT_EQ(days.size(), want.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        EXPECT_EQ(days[i].day, int(i));
        EXPECT_EQ(days[i].itemValues, std::vector<ItemValue>{want[i]}) << i;
    }
}

class DailyRewardManagerTest : public SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        Start();
    }
    // A start of the game: the schedules, then the calendar.
    void Start() {
        // The manager was built on *schedule, so it is destroyed first; otherwise it would outlive
        // the schedule it was given when the next line replaces that one.
        daily.reset();
        schedule = std::make_unique<TimeSchedule>(clock, ScheduleData::LoadContent());
        schedule->Init();
        daily = std::make_unique<DailyRewardManager>(*schedule);
        daily->Init();
    }
    std::vector<S> States() const {
        std::vector<S> out;
        for (const DailyRewardData& d : daily->GetRewardDatas()) out.push_back(daily->State(d));
        return out;
    }
    // Counts the days open to a plain claim, without the advertisement flag, by adding each bool
    // as 0 or 1.
    int Claimable() const {
        int n = 0;
        for (int d = 0; d < DailyRewardManager::LastDay; ++d) n += daily->CanClaim(d);
        return n;
    }

    ManualClock clock{1772704800000};  // 2026-03-05 10:00 UTC
    std::unique_ptr<TimeSchedule> schedule;
    std::unique_ptr<DailyRewardManager> daily;
};

TEST_F(DailyRewardManagerTest, NewPlayerClaimsDayOneThenWaitsForTheNextDay) {
    EXPECT_EQ(States(), (std::vector<S>{S::Achieved, S::NotAchieve, S::NotAchieve, S::NotAchieve,
                                        S::NotAchieve, S::NotAchieve, S::NotAchieve}));
    EXPECT_TRUE(daily->HasAchievedReward());
    int raised = 0;
    // The listener is in place before the refused claim, so the count of 1 below also shows that
    // the refusal raised nothing.
    daily->OnClaimReward.AddListener(this, [&] { ++raised; });
    EXPECT_FALSE(daily->ClaimReward(1));  // out of turn: nothing moves
    EXPECT_TRUE(daily->ClaimReward(0));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(States()[0], S::Claimed);
    EXPECT_EQ(States()[1], S::CountDown);
    EXPECT_FALSE(daily->CanClaim(1));
    EXPECT_TRUE(daily->CanClaim(1, true));  // early, for an advertisement
    // From 10:00, 14 hours lead to midnight UTC: the wait ends with the calendar day, not 24 hours
    // after the claim.
    EXPECT_EQ(daily->GetRemainTime(), "14:00:00");
    // A restart keeps the day and its countdown.
    clock.AdvanceMs(3600 * 1000);
    Start();
    EXPECT_EQ(daily->Day(), 1);
    EXPECT_EQ(States()[1], S::CountDown);
    EXPECT_EQ(daily->GetRemainTime(), "13:00:00");
    // The clock stands at 11:00 with 13 hours to wait, so a full day passes midnight and day 1
    // opens.
    clock.AdvanceMs(kDayMs);
    EXPECT_EQ(States()[1], S::Achieved);
}

TEST_F(DailyRewardManagerTest, AMovedClockGrantsOneDayAtMost) {
    ASSERT_TRUE(daily->ClaimReward(0));
    struct Case {
        const char* what;
        std::int64_t shift;
        int claimable;
    } cases[] = {{"a day back", -kDayMs, 0}, {"ten days on", 10 * kDayMs, 1}};
    // The shifts add up: one day back, then ten days on, which ends nine days after the start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock.AdvanceMs(c.shift);
        schedule->CheckClock();
        EXPECT_EQ(Claimable(), c.claimable);
        if (c.claimable) {
            ASSERT_TRUE(daily->ClaimReward(daily->Day()));
            EXPECT_EQ(Claimable(), 0);  // the next day waits again
        }
    }
    // One claim came before the loop and one in the second case, so the counter is 2 although nine
    // days went by.
    EXPECT_EQ(daily->Day(), 2);
}

TEST_F(DailyRewardManagerTest, AfterTheSeventhClaimNothingMoreIsOffered) {
    for (int d = 0; d < DailyRewardManager::LastDay; ++d) {
        // Opens the day without moving the clock. On the first pass day 0 is open already, and the
        // call must not skip it.
        daily->UnlockNewDay();
        ASSERT_TRUE(daily->CanClaim(d)) << d;
        ASSERT_TRUE(daily->ClaimReward(d));
    }
    EXPECT_EQ(States(), std::vector<S>(7, S::Claimed));
    // The counter is now 7, one past the last day, and neither an unlock nor thirty days may move
    // it or offer a claim.
    daily->UnlockNewDay();
    clock.AdvanceMs(30 * kDayMs);
    EXPECT_FALSE(daily->HasAchievedReward());
    EXPECT_FALSE(daily->CanClaim(7, true));
    EXPECT_FALSE(daily->ClaimReward(7));
    EXPECT_EQ(daily->Day(), 7);
}

TEST_F(DailyRewardManagerTest, ASavedCounterIsBroughtIntoTheCalendar) {
    for (int saved : {99, -3}) {
        DailyRewardPersistentData d;
        d.Day = saved;
        ASSERT_TRUE(DataPersistent::SaveData("DailyRewardPersistentDataPath", &d));
        // The new manager takes its counter from the file just written: 99 is cut to 7, a finished
        // calendar, and -3 is raised to 0.
        Start();
        EXPECT_EQ(daily->Day(), saved > 0 ? 7 : 0);
    }
}

TEST_F(DailyRewardManagerTest, AMissingTaskCountsAsNotStarted) {
    daily.reset();
    // With no tasks at all there is nothing to wait for, so after the claim of day 0 the next day
    // is Achieved at once, where the normal schedule gives CountDown.
    schedule = std::make_unique<TimeSchedule>(clock, std::vector<ScheduleData>{});
    schedule->Init();
    daily = std::make_unique<DailyRewardManager>(*schedule);
    daily->Init();
    EXPECT_TRUE(daily->IsFinished());
    EXPECT_TRUE(daily->CanClaim(0));
    EXPECT_TRUE(daily->ClaimReward(0));
    EXPECT_EQ(daily->State(1), S::Achieved);
}

}  // namespace mf::test
