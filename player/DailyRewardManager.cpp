/*
 * Runs the reward calendar from one saved counter, Day, and one countdown owned by the schedules.
 * Each day's state is derived by comparing its index with Day, and only the day equal to Day
 * consults the countdown. A claim advances and saves the counter, restarts the countdown and then
 * raises the event. Days count from 0, so Day equal to LastDay means the calendar is used up.
 */
#include "player/DailyRewardManager.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "player/DataPersistent.h"
#include "player/TimeSchedule.h"

namespace mf {

DailyRewardManager::DailyRewardManager(TimeSchedule& schedule)
    : datas(BuildCalendar()), schedule_(schedule) {}

std::vector<DailyRewardData> DailyRewardManager::BuildCalendar(int days) {
    std::vector<DailyRewardData> out;
    // The base grows by 500 a day, item days included: day 0 pays 4000 - 3000 = 1000, day 1 pays
    // 4500 - 2000 = 2500, day 3 pays 5500 - 1000 = 4500 and day 5 the full 6500.
    int a = 4000;
    for (int i = 0; i < days; ++i, a += 500) {
        ItemValue v;
        // Past seven days the pattern repeats on a higher base: day 7 pays 7500 - 3000 = 4500.
        switch (i % 7) {
            case 0:
                v = {ItemID::Gold, a - 3000};
                break;
            case 1:
                v = {ItemID::Gold, a - 2000};
                break;
            case 2:
                v = {ItemID::Danh_Gan_1, 1};
                break;
            case 3:
                v = {ItemID::Gold, a - 1000};
                break;
            case 4:
                v = {ItemID::Danh_Xa_1, 1};
                break;
            case 5:
                v = {ItemID::Gold, a};
                break;
            default:
                v = {ItemID::Danh_Xa_5, 1};
                break;
        }
        out.push_back({i, {v}});
    }
    return out;
}

void DailyRewardManager::Init() {
    if (!Task())
        Log::Error("the DailyReward schedule has no task; the calendar counts it as ended");
    auto read = DataPersistent::ReadOrSetAside<DailyRewardPersistentData>(
        DailyRewardPersistentDataPath, schedule_.clock().Now());
    if (read) {
        dailyRewardPersistentData = *read;
        // Brought into range: a damaged or foreign counter can neither skip nor repeat days
        // beyond the calendar.
        auto& d = dailyRewardPersistentData;
        // LastDay itself is allowed, as it marks a finished calendar; a stored 12 becomes 7 and a
        // stored -3 becomes 0.
        d.Day = std::clamp(d.Day, 0, LastDay);
        d.OpenPopupDay = std::max(d.OpenPopupDay, 0);
    } else {
        dailyRewardPersistentData.Init();
        Save();
    }
}

bool DailyRewardManager::Save() {
    return DataPersistent::SaveData(DailyRewardPersistentDataPath, &dailyRewardPersistentData);
}

void DailyRewardManager::Clear() {
    // Only the file goes; the counters in memory keep their values until Init finds no file and
    // resets them.
    DataPersistent::ClearData(DailyRewardPersistentDataPath);
}

void DailyRewardManager::SetDay(int day) {
    dailyRewardPersistentData.Day = std::clamp(day, 0, LastDay);
    Save();
}

void DailyRewardManager::SetOpenPopupDay(int day) {
    dailyRewardPersistentData.OpenPopupDay = day;
    Save();
}

std::vector<DailyRewardData> DailyRewardManager::GetRewardDatas() const {
    // Caps the list even if the public datas was filled with a longer calendar.
    const std::size_t n = std::min<std::size_t>(datas.size(), LastDay);
    return {datas.begin(), datas.begin() + std::ptrdiff_t(n)};
}

const ScheduleTask* DailyRewardManager::Task() const {
    return schedule_.GetScheduleTask(ScheduleID::DailyReward);
}
ScheduleTask* DailyRewardManager::Task() {
    return schedule_.GetScheduleTask(ScheduleID::DailyReward);
}

bool DailyRewardManager::IsFinished() const {
    const ScheduleTask* t = Task();
    // Without a task the countdown counts as over, so a missing schedule cannot block the
    // calendar.
    return !t || schedule_.IsFinished(*t);
}

double DailyRewardManager::RemainSeconds() const {
    const ScheduleTask* t = Task();
    return t ? schedule_.RemainSeconds(*t) : 0;
}

std::string DailyRewardManager::GetRemainTime() const {
    return TimeSchedule::GetStringTime(RemainSeconds());
}

DailyRewardState DailyRewardManager::State(int day) const {
    // With Day at 2, days 0 and 1 are Claimed, day 3 onwards is NotAchieve and day 2 depends on
    // the countdown.
    if (day < Day()) return DailyRewardState::Claimed;
    if (day > Day()) return DailyRewardState::NotAchieve;
    return IsFinished() ? DailyRewardState::Achieved : DailyRewardState::CountDown;
}

bool DailyRewardManager::CanClaim(int day, bool early) const {
    if (day != Day() || Day() >= LastDay || day >= int(GetRewardDatas().size())) return false;
    const DailyRewardState s = State(day);
    return s == DailyRewardState::Achieved || (early && s == DailyRewardState::CountDown);
}

bool DailyRewardManager::ClaimReward(int day) {
    // The countdown is not tested here; callers ask CanClaim first, which also decides on early
    // claims.
    if (day != Day() || Day() >= LastDay) {
        Log::Warn("daily reward: day {} cannot be claimed now (next day {})", day + 1, Day() + 1);
        return false;
    }
    dailyRewardPersistentData.Day = Day() + 1;
    Save();
    // Started after Day has moved, so the new countdown belongs to the next day; listeners of the
    // event below see both changes.
    if (ScheduleTask* t = Task()) schedule_.StartTask(*t);
    OnClaimReward.Invoke();
    return true;
}

void DailyRewardManager::UnlockNewDay() {
    if (ScheduleTask* t = Task()) t->forceFinish = true;
}

bool DailyRewardManager::HasAchievedReward() const {
    // Once Day is 7 the listed days 0 to 6 are all Claimed, so this gives false.
    for (const DailyRewardData& d : GetRewardDatas())
        if (State(d) == DailyRewardState::Achieved) return true;
    return false;
}

}  // namespace mf
