#pragma once

// Runs the game's real-time countdowns (the wait between two daily rewards, the shop's daily
// advertisement limit and the delay between two advertisements). Each countdown has a definition
// (ScheduleData) and a saved state (ScheduleTask) in "TimeSchedulePath", so it goes on across
// restarts; it stands still while the game is in the background.
//
// The wall clock comes from the Clock it is given and is never trusted blindly: a running time is
// kept within [0, period], a start moment in the future (the clock was set back) is moved to now,
// and a countdown that ends at midnight keeps its start moment when the game comes back from the
// background, so a night away still reaches the new day.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "player/ScheduleData.h"
#include "player/ScheduleTask.h"

namespace mf {

class Clock;
enum class AppEvent;

class TimeSchedule {
public:
    static constexpr std::string_view TimeSchedulePath = "TimeSchedulePath";
    // 100 ns ticks of 0001-01-01 to 1970-01-01, and per second.
    static constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
    static constexpr std::int64_t kTicksPerSecond = 10000000LL;

    std::vector<ScheduleData> scheduleDatas;
    std::vector<ScheduleTask> scheduleTasks;
    // Ids of the tasks whose definition has onlyOnline (computed by Load).
    std::vector<ScheduleID> onlyOnlineTasks;
    // Raised after the tasks were re-anchored on resuming.
    Event<> OnResetStartTime;

    TimeSchedule(Clock& clock, std::vector<ScheduleData> definitions);
    ~TimeSchedule();
    TimeSchedule(const TimeSchedule&) = delete;
    TimeSchedule& operator=(const TimeSchedule&) = delete;

    // Parses the definitions, loads the tasks and listens to the clock's pause, resume, focus
    // and quit notifications.
    void Init();
    void Load();
    // Writes the tasks; the running time of each running task is remembered first (unless the
    // game is in the background), so a kill or a quit keeps the time played.
    bool Save();
    void Clear();
    void OnAppPaused(bool isPaused);
    // Moves start moments that lie in the future to now (the clock was set back); saves when one
    // moved. Run at load, on resuming and once per frame.
    void CheckClock();

    ScheduleTask* GetScheduleTask(ScheduleID id);
    const ScheduleTask* GetScheduleTask(ScheduleID id) const;
    const ScheduleData* GetScheduleData(ScheduleID id) const;

    // The countdown logic of a task.
    void StartTask(ScheduleTask& task);
    void Reset(ScheduleTask& task);
    void SetStartTime(ScheduleTask& task, std::int64_t ticks);
    double RunSeconds(const ScheduleTask& task) const;
    double RemainSeconds(const ScheduleTask& task) const;
    bool IsFinished(const ScheduleTask& task) const;
    int AchievedPeriodCount(const ScheduleTask& task) const;
    // Running: started and not finished.
    bool IsRunning(const ScheduleTask& task) const;

    // The local date and time now, as ticks since 0001-01-01.
    std::int64_t NowTicks() const;
    Clock& clock() const { return clock_; }

    static std::string GetStringTime(double remainSeconds);
    static std::string GetStringTime1(double remainSeconds);

private:
    ScheduleTask NewTask(ScheduleID id) const;
    void InitTask(ScheduleTask& task) const;
    void OnClockEvent(AppEvent event);

    Clock& clock_;
    int token_ = 0;
    bool paused_ = false;
};

}  // namespace mf
