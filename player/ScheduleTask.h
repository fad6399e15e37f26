#pragma once

// The saved state of one real-time countdown; the file "TimeSchedulePath" holds a list of them.
// The countdown logic works on these fields; what is not saved (the cached start moment, the
// link to the definition, the force-finish flag) stays out of the save file.

#include <cstdint>

#include "player/ScheduleID.h"

namespace mf {

class ScheduleTask {
public:
    ScheduleID id = ScheduleID::None;
    std::int64_t startTime = 0;  // 100 ns ticks since 0001-01-01 of the local clock
    bool started = false;
    std::int32_t usedPeriodCount = 0;
    double onlineSeconds = 0;

    // Not saved.
    bool forceFinish = false;

    ScheduleTask() = default;
    explicit ScheduleTask(ScheduleID id_) : id(id_) {}

    // The saved fields only.
    friend bool operator==(const ScheduleTask& a, const ScheduleTask& b) {
        return a.id == b.id && a.startTime == b.startTime && a.started == b.started &&
               a.usedPeriodCount == b.usedPeriodCount && a.onlineSeconds == b.onlineSeconds;
    }
};

}  // namespace mf
