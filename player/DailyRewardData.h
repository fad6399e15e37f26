#pragma once

// One day of the reward calendar: its index from 0 and what it pays.

#include <vector>

#include "player/ItemValue.h"

namespace mf {

struct DailyRewardData {
    int day = 0;
    std::vector<ItemValue> itemValues;
};

}  // namespace mf
