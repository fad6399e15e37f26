#pragma once

// The real-time countdowns of the game; saved inside each countdown's state record.

#include <cstdint>

namespace mf {

enum class ScheduleID : std::int32_t {
    None = 0,
    DailyReward = 1,
    AdsWatchToday = 2,
    AdsWatchDelay = 3
};

}  // namespace mf
