// The real-time countdowns: definitions and their content errors, the countdown texts, the
// states of a task, the countdown to midnight, pause and resume, restarts with and without
// online-only counting, and a wall clock that is moved either way.

#include <cmath>
#include <limits>

#include "backends/null/ManualClock.h"
#include "engine/AssetError.h"
#include "engine/JsonReader.h"
#include "player/TimeSchedule.h"
#include "tests/player/PlayerTestSupport.h"

namespace mf::test {

namespace {

// Milliseconds since 1970 of a UTC date and time.
std::int64_t Ms(int y, unsigned m, unsigned d, int h = 0, int mi = 0) {
    // Counts years from March, so that a leap day falls at the end of its year; January and
    // February belong to the year before. For 2027-01-01 that gives year 2026 and day 306. The
    // year must not be negative, as the division below rounds toward zero.
    y -= m <= 2;
    const int era = y / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Days before the month, counted from March: April gives (153 * 1 + 2) / 5 = 31. The -3 wraps
    // when converted to unsigned, and the sum wraps back to the right small number.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 2026-03-05: era 5, year 26, doe 9500, so 730485 + 9500 - 719468 = 20517 days.
    const std::int64_t days = std::int64_t(era) * 146097 + doe - 719468;
    return ((days * 24 + h) * 60 + mi) * 60 * 1000;
}

constexpr std::int64_t kMinute = 60 * 1000, kHour = 60 * kMinute, kDay = 24 * kHour;

// The period is written days:hours:minutes:seconds, so "0:00:10:00" is ten minutes. The
// timeUpCount keeps its default; a test that needs another sets it afterwards.
ScheduleData Def(ScheduleID id, std::string period, bool autoStart = false, bool newDay = false,
                 bool onlyOnline = false, bool forceFirst = false) {
    ScheduleData d;
    d.id = id;
    d.strPeriod = std::move(period);
    d.autoStart = autoStart;
    d.isFinishWhenNewDay = newDay;
    d.onlyOnline = onlyOnline;
    d.forceFinishFirstTime = forceFirst;
    return d;
}

}  // namespace

TEST(ScheduleDataTest, PeriodsParseAndBadDefinitionsAreRefused) {
    // The first row adds up as 86400 + 7200 + 180 + 4 = 93784. A part that is no number counts as
    // 0 and a fifth part is ignored, but fewer than four parts, or a count below 1, refuse the
    // definition.
    struct Case {
        const char* period;
        int timeUpCount;
        double total;  // -1: refused
    } cases[] = {{"1:02:03:04", 1, 93784}, {"0:00:10:00", 2, 600}, {"x:00:01:00", 1, 60},
                 {"0:0:0:30:99", 3, 30},   {"1:02:03", 1, -1},     {"", 1, -1},
                 {"0:00:10:00", 0, -1},    {"0:00:10:00", -2, -1}};
    for (const Case& c : cases) {
        ScheduleData d = Def(ScheduleID::DailyReward, c.period);
        d.timeUpCount = c.timeUpCount;
        std::string why;
        const bool ok = d.Init(&why);
        EXPECT_EQ(ok, c.total >= 0) << c.period << " / " << c.timeUpCount;
        if (ok) {
            EXPECT_EQ(d.totalPeriodSeconds, c.total) << c.period;
            // The total is shared out over the count: 600 seconds with a count of 2 gives periods
            // of 300.
            EXPECT_EQ(d.onePeriodSeconds, c.total / c.timeUpCount) << c.period;
        } else {
            EXPECT_FALSE(why.empty());
            EXPECT_EQ(d.onePeriodSeconds, 0);  // never a division by zero
        }
    }
}

TEST(ScheduleDataTest, ContentErrorsNameTheDefinition) {
    // The path must lead to the faulty value itself: a period of three parts, a count of 0, an
    // unknown id, and for a repeated id the second entry, not the first.
    struct Case {
        const char* json;
        const char* where;
    } cases[] = {
        {R"({"scheduleDatas":[{"id":"DailyReward","strPeriod":"1:00:00","timeUpCount":1}]})",
         "/scheduleDatas/0/strPeriod"},
        {R"({"scheduleDatas":[{"id":"AdsWatchDelay","strPeriod":"0:0:5:0","timeUpCount":0}]})",
         "/scheduleDatas/0/timeUpCount"},
        {R"({"scheduleDatas":[{"id":"Daily","strPeriod":"0:0:5:0","timeUpCount":1}]})",
         "/scheduleDatas/0/id"},
        {R"({"scheduleDatas":[{"id":"DailyReward","strPeriod":"0:0:5:0","timeUpCount":1},
             {"id":"DailyReward","strPeriod":"0:0:5:0","timeUpCount":1}]})",
         "/scheduleDatas/1/id"}};
    for (const Case& c : cases) {
        try {
            ScheduleData::Parse(JsonReader::Parse(c.json, "TimeSchedule.json"));
            // Reached only when Parse returned without throwing, which is the failure here.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const AssetError& e) {
            EXPECT_EQ(e.path(), c.where) << e.what();
        }
    }
    // The shipped definitions load, one per countdown.
    EXPECT_EQ(ScheduleData::LoadContent().size(), 3u);
}

TEST(TimeScheduleText, CountdownTexts) {
    // The two texts differ below one hour, where the first drops the empty hours. From a day up
    // both show days and hours only, so the odd minute of 90060 seconds is lost. Fractions are
    // cut, not rounded, and negative or NaN input reads as zero.
    struct Case {
        double seconds;
        const char* text;
        const char* text1;
    } cases[] = {{3725, "01:02:05", "01:02:05"},
                 {86400 + 3600 + 60, "1 days 1 hours", "1 days 1 hours"},
                 {61, "1m 1s", "00:01:01"},
                 {45.9, "45s", "00:00:45"},
                 {0, "0s", "00:00:00"},
                 {-20, "0s", "00:00:00"},
                 {std::numeric_limits<double>::quiet_NaN(), "0s", "00:00:00"},
                 {5 * 3600 + 3 * 60 + 9, "05:03:09", "05:03:09"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TimeSchedule::GetStringTime(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(TimeSchedule::GetStringTime1(c.seconds), c.text1) << c.seconds;
    }
}

class TimeScheduleTest : public SaveFolderTest {
protected:
    // Init picks up a TimeSchedulePath file left in the folder, so a second Make in one test acts
    // as a restart of the game.
    std::unique_ptr<TimeSchedule> Make(std::vector<ScheduleData> defs) {
        auto s = std::make_unique<TimeSchedule>(clock, std::move(defs));
        s->Init();
        return s;
    }
    std::vector<ScheduleData> TenMinutes(bool onlyOnline = false) {
        return {Def(ScheduleID::AdsWatchDelay, "0:00:10:00", false, false, onlyOnline)};
    }
    // Starts at noon UTC, well away from midnight. The schedules follow this one clock, so moving
    // it or sending it an event reaches those still alive.
    ManualClock clock{Ms(2026, 3, 5, 12)};
};

TEST_F(TimeScheduleTest, NewTasksFollowTheirDefinitions) {
    auto s = Make({Def(ScheduleID::DailyReward, "1:00:00:00", false, true, false, true),
                   Def(ScheduleID::AdsWatchDelay, "0:00:10:00")});
    const ScheduleTask& daily = *s->GetScheduleTask(ScheduleID::DailyReward);
    const ScheduleTask& delay = *s->GetScheduleTask(ScheduleID::AdsWatchDelay);
    EXPECT_TRUE(s->IsFinished(daily));
    EXPECT_EQ(s->RemainSeconds(daily), 0);  // forced finished the first time
    // Not started: finished, and the whole period shows as remaining.
    EXPECT_TRUE(s->IsFinished(delay));
    // Finished does not imply nothing remains: a task never started is finished yet shows its full
    // 600 seconds, while the forced one above shows 0.
    EXPECT_EQ(s->RemainSeconds(delay), 600);
    // An id without a definition has no task, so callers must expect null.
    EXPECT_EQ(s->GetScheduleTask(ScheduleID::AdsWatchToday), nullptr);
    // The shipped daily advertisement limit runs by itself from the first start, so it resets.
    auto shipped = std::make_unique<TimeSchedule>(clock, ScheduleData::LoadContent());
    // This schedule shares the folder with the one above, which has no AdsWatchToday task, so that
    // task is still new here.
    shipped->Init();
    const ScheduleTask* today = shipped->GetScheduleTask(ScheduleID::AdsWatchToday);
    ASSERT_TRUE(today);
    EXPECT_TRUE(shipped->IsRunning(*today));
    clock.AdvanceMs(kDay);
    EXPECT_TRUE(shipped->IsFinished(*today));
}

TEST_F(TimeScheduleTest, NewDayTasksEndAtLocalMidnight) {
    // The period is seven days, yet midnight ends the task first: started at 01:00 and read at
    // 20:00 it has 4 hours left. The year's end and a reading exactly at midnight are covered too.
    struct Case {
        std::int64_t start, now;
        double remain;
    } cases[] = {{Ms(2026, 3, 5, 23), Ms(2026, 3, 5, 23), 3600},
                 {Ms(2026, 3, 5, 23), Ms(2026, 3, 6, 0), 0},
                 {Ms(2026, 12, 31, 12), Ms(2027, 1, 1, 0, 1), 0},
                 {Ms(2026, 3, 5, 1), Ms(2026, 3, 6, 1), 0},
                 {Ms(2026, 3, 5, 1), Ms(2026, 3, 5, 20), 4 * 3600}};
    for (const Case& c : cases) {
        clock.SetNowMs(c.start);
        auto s = Make({Def(ScheduleID::DailyReward, "7:00:00:00", false, true)});
        ScheduleTask& t = *s->GetScheduleTask(ScheduleID::DailyReward);
        // The rounds share one save file, so the task is started again to take this round's
        // moment, whatever Init loaded.
        s->StartTask(t);
        clock.SetNowMs(c.now);
        EXPECT_NEAR(s->RemainSeconds(t), c.remain, 1e-6) << c.start << " " << c.now;
    }
    // The local day counts: 23:30 UTC is already the next day two hours east.
    clock.SetNowMs(Ms(2026, 3, 5, 21));
    // 21:00 UTC is 23:00 local time, which leaves one hour; 22:30 UTC is then 00:30 on the next
    // local day.
    clock.SetUtcOffsetSeconds(2 * 3600);
    auto s = Make({Def(ScheduleID::DailyReward, "1:00:00:00", false, true)});
    ScheduleTask& t = *s->GetScheduleTask(ScheduleID::DailyReward);
    s->StartTask(t);
    EXPECT_NEAR(s->RemainSeconds(t), 3600, 1e-6);
    clock.SetNowMs(Ms(2026, 3, 5, 22, 30));
    EXPECT_TRUE(s->IsFinished(t));
}

TEST_F(TimeScheduleTest, PauseStandsStillButANightInTheBackgroundReachesMidnight) {
    auto s = Make({Def(ScheduleID::AdsWatchDelay, "0:00:10:00"),
                   Def(ScheduleID::DailyReward, "1:00:00:00", false, true)});
    clock.SetNowMs(Ms(2026, 3, 5, 23, 0));
    ScheduleTask& delay = *s->GetScheduleTask(ScheduleID::AdsWatchDelay);
    ScheduleTask& daily = *s->GetScheduleTask(ScheduleID::DailyReward);
    s->StartTask(delay);
    s->StartTask(daily);
    // Four of the ten minutes run before the pause. The nine hours after it do not count for the
    // delay, leaving six, but they carry the daily task past midnight.
    clock.AdvanceMs(4 * kMinute);
    clock.Pause();
    clock.AdvanceMs(9 * kHour);  // the night in the background
    clock.Resume();
    EXPECT_NEAR(s->RemainSeconds(delay), 6 * 60, 1e-6);
    EXPECT_TRUE(s->IsFinished(daily));
    // A resume without a pause before it (a focus gained at start) moves nothing.
    clock.AdvanceMs(kMinute);
    // The minute before this call was spent in play, so it has to count: six minutes become five.
    // Taking it for a paused stretch would leave six.
    clock.Resume();
    EXPECT_NEAR(s->RemainSeconds(delay), 5 * 60, 1e-6);
}

TEST_F(TimeScheduleTest, ClosingTheGameCountsUnlessOnlyOnline) {
    for (bool onlyOnline : {false, true}) {
        SCOPED_TRACE(onlyOnline ? "onlyOnline" : "offline counts");
        // Without this the second round would restart from the first round's task. In the first
        // round there is no file, and removing a missing one is no error.
        std::filesystem::remove(PathOf("TimeSchedulePath"));
        clock.SetNowMs(Ms(2026, 3, 5, 12));
        {
            auto s = Make(TenMinutes(onlyOnline));
            s->StartTask(*s->GetScheduleTask(ScheduleID::AdsWatchDelay));
            clock.AdvanceMs(4 * kMinute);
            clock.Notify(AppEvent::Quit);
        }
        // With the four minutes played, 64 have passed on the clock. A task that counts offline is
        // long done, while an online-only one still has 10 - 4 = 6 minutes.
        clock.AdvanceMs(kHour);
        auto s = Make(TenMinutes(onlyOnline));
        EXPECT_NEAR(s->RemainSeconds(*s->GetScheduleTask(ScheduleID::AdsWatchDelay)),
                    onlyOnline ? 6 * 60 : 0, 1e-6);
    }
}

TEST_F(TimeScheduleTest, OnlineTimeIsKeptByEverySaveAndFocusLossNotOnlyByAPause) {
    struct Case {
        const char* what;
        // Plain function pointers suffice because the lambdas capture nothing; the clock and the
        // schedule are handed in.
        void (*act)(ManualClock&, TimeSchedule&);
    } cases[] = {
        {"focus lost", [](ManualClock& c, TimeSchedule&) { c.Notify(AppEvent::FocusLost); }},
        {"another save", [](ManualClock&, TimeSchedule& s) {
             // Resetting the other task writes the whole list, and that write must include the
             // online time AdsWatchDelay has gathered so far.
             s.Reset(*s.GetScheduleTask(ScheduleID::DailyReward));
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(PathOf("TimeSchedulePath"));
        clock.SetNowMs(Ms(2026, 3, 5, 12));
        {
            auto s = Make({Def(ScheduleID::AdsWatchDelay, "0:00:10:00", false, false, true),
                           Def(ScheduleID::DailyReward, "1:00:00:00")});
            s->StartTask(*s->GetScheduleTask(ScheduleID::AdsWatchDelay));
            clock.AdvanceMs(4 * kMinute);
            c.act(clock, *s);
            // Then the process is killed: nothing else is written.
        }
        clock.AdvanceMs(kHour);
        auto s = Make({Def(ScheduleID::AdsWatchDelay, "0:00:10:00", false, false, true),
                       Def(ScheduleID::DailyReward, "1:00:00:00")});
        // Six minutes left proves the four played were on disk without a pause or a quit event.
        // Losing them would show ten.
        EXPECT_NEAR(s->RemainSeconds(*s->GetScheduleTask(ScheduleID::AdsWatchDelay)), 6 * 60, 1e-6);
    }
}

TEST_F(TimeScheduleTest, AMovedClockNeverGivesMoreThanThePeriodOrLessThanNothing) {
    auto s = Make(TenMinutes());
    ScheduleTask& t = *s->GetScheduleTask(ScheduleID::AdsWatchDelay);
    s->StartTask(t);
    clock.AdvanceMs(2 * kMinute);
    // The start now lies 23 hours 58 minutes ahead of the clock. The negative run time is raised
    // to 0, so the remainder stays at the full 600 seconds and does not exceed it.
    clock.AdvanceMs(-kDay);  // set back a day
    EXPECT_EQ(s->RunSeconds(t), 0);
    EXPECT_EQ(s->RemainSeconds(t), 600);
    // The start moment ahead of the clock is brought to now: the countdown starts again from the
    // moment the clock went back, not from a day later.
    s->CheckClock();
    EXPECT_EQ(t.startTime, s->NowTicks());
    // Ten minutes are enough because CheckClock moved the start; otherwise the clock would first
    // have to catch up almost a day.
    clock.AdvanceMs(10 * kMinute);
    EXPECT_TRUE(s->IsFinished(t));
    clock.AdvanceMs(10 * kDay);
    // The run time is also capped from above: ten more days still count as one period of 600
    // seconds.
    EXPECT_EQ(s->RunSeconds(t), 600);
    EXPECT_EQ(s->RemainSeconds(t), 0);
    EXPECT_EQ(s->AchievedPeriodCount(t), 1);
}

TEST_F(TimeScheduleTest, ASavedFileIsBroughtIntoRange) {
    ScheduleTaskList saved(4);
    saved[0].id = ScheduleID::AdsWatchDelay;
    saved[0].started = true;
    // Ticks are 100 nanoseconds long, so a millisecond is 10000 of them. The start lies in 2030
    // while the clock stands in 2026.
    saved[0].startTime = TimeSchedule::kUnixEpochTicks + Ms(2030, 1, 1) * 10000;  // ahead
    saved[0].onlineSeconds = std::numeric_limits<double>::quiet_NaN();
    saved[1].id = ScheduleID(42);  // no definition
    saved[2].id = ScheduleID::DailyReward;
    saved[2].started = true;
    // Far above the one-hour period this task gets below, so it is limited to 3600 seconds and the
    // task counts as finished.
    saved[2].onlineSeconds = 1e300;
    saved[3].id = ScheduleID::None;
    ASSERT_TRUE(DataPersistent::SaveData("TimeSchedulePath", &saved));
    auto s = Make({Def(ScheduleID::AdsWatchDelay, "0:00:10:00"),
                   Def(ScheduleID::DailyReward, "0:01:00:00", false, false, true),
                   Def(ScheduleID::AdsWatchToday, "1:00:00:00", true)});
    // Of the four saved tasks, the one with id 42 and the one with id None are dropped; the two
    // others keep their order, and the defined task that was not in the file is added at the end.
    ASSERT_EQ(s->scheduleTasks.size(), 3u);
    EXPECT_EQ(s->scheduleTasks[0].startTime, s->NowTicks());
    // Neither the start in the future nor the NaN online time leaks into the countdown: the full
    // ten minutes remain.
    EXPECT_EQ(s->RemainSeconds(s->scheduleTasks[0]), 600);
    // An online-only task resumes from what it remembered, at most its period.
    EXPECT_EQ(s->scheduleTasks[1].id, ScheduleID::DailyReward);
    EXPECT_TRUE(s->IsFinished(s->scheduleTasks[1]));
    EXPECT_EQ(s->scheduleTasks[2].id, ScheduleID::AdsWatchToday);  // appended
    EXPECT_TRUE(s->IsRunning(s->scheduleTasks[2]));
    EXPECT_EQ(s->onlyOnlineTasks, std::vector<ScheduleID>{ScheduleID::DailyReward});
    // What was written reads back as it is in memory.
    auto back = DataPersistent::ReadDataExist<ScheduleTaskList>("TimeSchedulePath");
    ASSERT_TRUE(back);
    // Init has to write the corrected list back, or the file would still hold the four tasks saved
    // above.
    EXPECT_EQ(*back, s->scheduleTasks);
}

}  // namespace mf::test
