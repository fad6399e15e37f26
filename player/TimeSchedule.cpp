/*
 * Works out countdowns on demand from a start moment in local ticks and the clock's current time,
 * so no timer runs. Init prepares the definitions, loads the tasks and then subscribes to the
 * clock. onlineSeconds remembers how long a task had run; after a pause, or on loading an
 * onlyOnline task, the start moment is put that far before now, so the time away drops out.
 * Countdowns that end at midnight are exempt from this shift.
 */
#include "player/TimeSchedule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "player/DataPersistent.h"

namespace mf {

namespace {

constexpr std::int64_t kTicksPerDay = 86400LL * TimeSchedule::kTicksPerSecond;

// Whole days since 0001-01-01 of a local tick count (floor, so moments before it still order).
std::int64_t DayNumber(std::int64_t ticks) {
    // Division rounds toward zero, so negative remainders need one day less: tick -1 gives 0,
    // corrected to day -1.
    std::int64_t d = ticks / kTicksPerDay;
    if (ticks % kTicksPerDay < 0) --d;
    return d;
}

struct Span {
    std::int64_t days, hours, minutes, seconds;
};

Span ToSpan(double seconds) {
    if (!(seconds > 0)) seconds = 0;  // also NaN
    // The upper limit keeps the conversion to an integer defined, even for infinity.
    seconds = std::min(seconds, 1e15);
    auto total = static_cast<std::int64_t>(std::floor(seconds));
    // For example 90061.9 is floored to 90061 and gives 1 day, 1 hour, 1 minute, 1 second.
    return {total / 86400, total / 3600 % 24, total / 60 % 60, total % 60};
}

// Leaves the days out, so it is used only when they are 0.
std::string Clockface(const Span& s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(s.hours),
                  static_cast<long long>(s.minutes), static_cast<long long>(s.seconds));
    return buf;
}

std::string DaysHours(const Span& s) {
    return std::to_string(s.days) + " days " + std::to_string(s.hours) + " hours";
}

}  // namespace

TimeSchedule::TimeSchedule(Clock& clock, std::vector<ScheduleData> definitions)
    : scheduleDatas(std::move(definitions)), clock_(clock) {}

TimeSchedule::~TimeSchedule() {
    // The subscribed callback captures this, so it must not outlive the object. The clock has to
    // outlive the schedule.
    if (token_) clock_.Unsubscribe(token_);
}

void TimeSchedule::Init() {
    // Comes before Load, which already uses the definitions' periods. A definition that fails is
    // logged and stays in the list.
    for (ScheduleData& d : scheduleDatas) {
        std::string why;
        if (!d.Init(&why)) Log::Error("schedule {}: {}", ScheduleData::Name(d.id), why);
    }
    Load();
    // Dropping an earlier subscription lets Init run twice without each event being handled twice.
    if (token_) clock_.Unsubscribe(token_);
    token_ = clock_.Subscribe([this](AppEvent e) { OnClockEvent(e); });
}

void TimeSchedule::OnClockEvent(AppEvent event) {
    switch (event) {
        case AppEvent::Pause:
            OnAppPaused(true);
            break;
        case AppEvent::Resume:
            OnAppPaused(false);
            break;
        // Saves without pausing: the countdowns run on while only the focus is lost.
        case AppEvent::FocusLost:
        case AppEvent::Quit:
            Save();
            break;
        case AppEvent::FocusGained:
            break;
    }
}

std::int64_t TimeSchedule::NowTicks() const {
    // One millisecond is 10000 ticks. At Unix time 0 with an offset of 3600 s the result is
    // kUnixEpochTicks + 36000000000.
    const std::int64_t localMs = clock_.NowMs() + std::int64_t(clock_.UtcOffsetSeconds()) * 1000;
    return kUnixEpochTicks + localMs * 10000;
}

const ScheduleData* TimeSchedule::GetScheduleData(ScheduleID id) const {
    for (const ScheduleData& d : scheduleDatas)
        if (d.id == id) return &d;
    return nullptr;
}

ScheduleTask* TimeSchedule::GetScheduleTask(ScheduleID id) {
    for (ScheduleTask& t : scheduleTasks)
        if (t.id == id) return &t;
    return nullptr;
}

const ScheduleTask* TimeSchedule::GetScheduleTask(ScheduleID id) const {
    for (const ScheduleTask& t : scheduleTasks)
        if (t.id == id) return &t;
    return nullptr;
}

void TimeSchedule::InitTask(ScheduleTask& task) const {
    task.startTime = NowTicks();
    task.usedPeriodCount = 0;
    task.forceFinish = false;
    task.onlineSeconds = 0;
    const ScheduleData* d = GetScheduleData(task.id);
    task.started = d && d->autoStart;
}

ScheduleTask TimeSchedule::NewTask(ScheduleID id) const {
    ScheduleTask t(id);
    InitTask(t);
    const ScheduleData* d = GetScheduleData(id);
    // Set after InitTask, which clears the flag. Only a task without a saved record comes through
    // here, so Reset and StartTask do not force-finish again.
    t.forceFinish = d && d->forceFinishFirstTime;
    return t;
}

void TimeSchedule::Load() {
    auto read = DataPersistent::ReadOrSetAside<ScheduleTaskList>(TimeSchedulePath, clock_.Now());
    scheduleTasks = read ? std::move(*read) : ScheduleTaskList();
    // A task read from the file is never force-finished (the flag is not saved); a new one is
    // when its definition says so.
    for (const ScheduleData& d : scheduleDatas)
        if (!GetScheduleTask(d.id)) scheduleTasks.push_back(NewTask(d.id));
    // After this each task left has a definition, so the loop below uses d without a null check.
    std::erase_if(scheduleTasks,
                  [this](const ScheduleTask& t) { return GetScheduleData(t.id) == nullptr; });
    const std::int64_t now = NowTicks();
    onlyOnlineTasks.clear();
    for (ScheduleTask& t : scheduleTasks) {
        const ScheduleData* d = GetScheduleData(t.id);
        // Values from the file are brought into range: what was remembered never exceeds the
        // period, and a start moment never lies ahead of the clock.
        if (!(t.onlineSeconds >= 0)) t.onlineSeconds = 0;
        // Has to come before the start moment is derived from onlineSeconds further down.
        t.onlineSeconds = std::min(t.onlineSeconds, d->totalPeriodSeconds);
        if (t.startTime > now) t.startTime = now;
        // Other tasks keep their saved start moment, so the time the game was closed counts for
        // them.
        if (!d->onlyOnline) continue;
        onlyOnlineTasks.push_back(t.id);
        // The time the game was closed does not count; a countdown to midnight keeps its day.
        if (!d->isFinishWhenNewDay)
            SetStartTime(t, now - std::llround(t.onlineSeconds * double(kTicksPerSecond)));
    }
    Save();
}

bool TimeSchedule::Save() {
    // While paused, RunSeconds would include the background time, so the values taken at the pause
    // are kept.
    if (!paused_)
        for (ScheduleTask& t : scheduleTasks) t.onlineSeconds = RunSeconds(t);
    return DataPersistent::SaveData<ScheduleTaskList>(TimeSchedulePath, &scheduleTasks);
}

void TimeSchedule::Clear() {
    DataPersistent::ClearData(TimeSchedulePath);
}

void TimeSchedule::OnAppPaused(bool isPaused) {
    if (isPaused) {
        // A second pause event would measure again and count background time.
        if (paused_) return;
        for (ScheduleTask& t : scheduleTasks) t.onlineSeconds = RunSeconds(t);
        paused_ = true;
        DataPersistent::SaveData<ScheduleTaskList>(TimeSchedulePath, &scheduleTasks);
        return;
    }
    // Only a resume after a pause: the remembered times are those of the pause.
    if (!paused_) return;
    // Cleared before the Save below, so that Save measures again from the new start moments.
    paused_ = false;
    const std::int64_t now = NowTicks();
    for (ScheduleTask& t : scheduleTasks) {
        const ScheduleData* d = GetScheduleData(t.id);
        if (d && d->isFinishWhenNewDay) continue;
        // A task that had run 90 s gets a start 900000000 ticks before now, so RunSeconds
        // continues from 90.
        SetStartTime(t, now - std::llround(t.onlineSeconds * double(kTicksPerSecond)));
    }
    // Catches the midnight countdowns skipped above, in case the clock was set back during the
    // pause.
    for (ScheduleTask& t : scheduleTasks)
        if (t.startTime > now) t.startTime = now;
    Save();
    OnResetStartTime.Invoke();
}

void TimeSchedule::CheckClock() {
    const std::int64_t now = NowTicks();
    bool moved = false;
    for (ScheduleTask& t : scheduleTasks)
        if (t.startTime > now) {
            t.startTime = now;
            moved = true;
        }
    // Saving and raising the event only after a move keeps a call per frame cheap.
    if (moved) {
        Save();
        OnResetStartTime.Invoke();
    }
}

void TimeSchedule::StartTask(ScheduleTask& task) {
    InitTask(task);
    // Overrides what InitTask took from autoStart. Reset leaves that value, so there a task
    // without autoStart ends up stopped.
    task.started = true;
    Save();
}

void TimeSchedule::Reset(ScheduleTask& task) {
    InitTask(task);
    Save();
}

void TimeSchedule::SetStartTime(ScheduleTask& task, std::int64_t ticks) {
    task.startTime = ticks;
}

double TimeSchedule::RunSeconds(const ScheduleTask& task) const {
    if (!task.started) return 0;
    const ScheduleData* d = GetScheduleData(task.id);
    const double period = d ? d->totalPeriodSeconds : 0;
    const double run = double(NowTicks() - task.startTime) / double(kTicksPerSecond);
    // With a period of 600 s, a start 700 s ago gives 600 and a start 5 s ahead gives 0. A task
    // without a definition has period 0 and so gives 0.
    return std::clamp(run, 0.0, period);
}

double TimeSchedule::RemainSeconds(const ScheduleTask& task) const {
    // The order of the cases matters: a forced finish wins even over a task that is not started.
    if (task.forceFinish) return 0;
    const ScheduleData* d = GetScheduleData(task.id);
    if (!d) return 0;
    if (!task.started) return d->totalPeriodSeconds;
    if (d->isFinishWhenNewDay) {
        const std::int64_t now = NowTicks();
        // A task started at 23:00 has 30 s left at 23:59:30 and none from 00:00 on, whatever its
        // period says.
        if (DayNumber(task.startTime) < DayNumber(now)) return 0;
        const std::int64_t sinceMidnight = now - DayNumber(now) * kTicksPerDay;
        return 86400.0 - double(sinceMidnight) / double(kTicksPerSecond);
    }
    return std::max(0.0, d->totalPeriodSeconds - RunSeconds(task));
}

bool TimeSchedule::IsFinished(const ScheduleTask& task) const {
    // A task that is not started counts as finished, although RemainSeconds reports its full
    // period.
    return !task.started || RemainSeconds(task) <= 0;
}

bool TimeSchedule::IsRunning(const ScheduleTask& task) const {
    return task.started && !IsFinished(task);
}

int TimeSchedule::AchievedPeriodCount(const ScheduleTask& task) const {
    const ScheduleData* d = GetScheduleData(task.id);
    if (!d || !(d->onePeriodSeconds > 0)) return 0;
    // Only whole periods count: 700 s run with a period of 300 s gives 2. RunSeconds stops at the
    // total period, which limits the count.
    return static_cast<int>(RunSeconds(task) / d->onePeriodSeconds);
}

std::string TimeSchedule::GetStringTime(double remainSeconds) {
    const Span s = ToSpan(remainSeconds);
    // 45 gives "45s", 125 gives "2m 5s", 3725 gives "01:02:05" and 90000 gives "1 days 1 hours".
    if (s.days == 0 && s.hours == 0 && s.minutes == 0) return std::to_string(s.seconds) + "s";
    if (s.days != 0 || s.hours != 0) return s.days == 0 ? Clockface(s) : DaysHours(s);
    return std::to_string(s.minutes) + "m " + std::to_string(s.seconds) + "s";
}

std::string TimeSchedule::GetStringTime1(double remainSeconds) {
    const Span s = ToSpan(remainSeconds);
    // Keeps the clock form below one hour too: 45 gives "00:00:45".
    return s.days == 0 ? Clockface(s) : DaysHours(s);
}

}  // namespace mf
