#pragma once

// The saved record of the seven-day reward calendar: the next day to claim and two markers.

#include <cstdint>

namespace mf {

class DailyRewardPersistentData {
public:
    std::int32_t OpenPopupDay = 0;
    bool ClaimFirstReward = false;
    std::int32_t Day = 0;

    void Init() { *this = DailyRewardPersistentData(); }

    friend bool operator==(const DailyRewardPersistentData&,
                           const DailyRewardPersistentData&) = default;
};

}  // namespace mf
