#pragma once

// The seven-day reward calendar: what each day pays, which day is next and whether it may be
// claimed now. Days are claimed strictly in order; after a claim the next day waits for the
// DailyReward countdown of the schedules. The claimed-day counter is saved in
// "DailyRewardPersistentDataPath". Paying is the claim screen's work, not this store's.

#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "player/DailyRewardData.h"
#include "player/DailyRewardPersistentData.h"
#include "player/DailyRewardState.h"

namespace mf {

class TimeSchedule;
class ScheduleTask;

class DailyRewardManager {
public:
    static constexpr std::string_view DailyRewardPersistentDataPath =
        "DailyRewardPersistentDataPath";
    static constexpr int LastDay = 7;

    DailyRewardPersistentData dailyRewardPersistentData;
    std::vector<DailyRewardData> datas;
    // Raised after each claim.
    Event<> OnClaimReward;

    // The schedules must be initialised before Init.
    explicit DailyRewardManager(TimeSchedule& schedule);

    // The calendar's rule: 1000, 2500 coins, a melee unit, 4500 coins, a ranged unit, 6500
    // coins, a tier-5 ranged unit.
    static std::vector<DailyRewardData> BuildCalendar(int days = LastDay);

    void Init();
    bool Save();
    void Clear();

    int Day() const { return dailyRewardPersistentData.Day; }
    void SetDay(int day);
    int OpenPopupDay() const { return dailyRewardPersistentData.OpenPopupDay; }
    void SetOpenPopupDay(int day);

    std::vector<DailyRewardData> GetRewardDatas() const;
    DailyRewardState State(int day) const;
    DailyRewardState State(const DailyRewardData& data) const { return State(data.day); }
    // Whether `day` may be claimed now: it is the next day and its countdown has ended, or
    // (early, for a rewarded advertisement) is still running.
    bool CanClaim(int day, bool early = false) const;
    // Advances Day past `day` and restarts the countdown. Refused (false, nothing changes) when
    // `day` is not the next day or every day has been claimed: a day is never skipped and Day
    // never passes LastDay.
    bool ClaimReward(int day);
    // The next day is available at once until the game restarts.
    void UnlockNewDay();
    std::string GetRemainTime() const;
    double RemainSeconds() const;
    bool IsFinished() const;
    bool HasAchievedReward() const;

private:
    const ScheduleTask* Task() const;
    ScheduleTask* Task();

    TimeSchedule& schedule_;
};

}  // namespace mf
