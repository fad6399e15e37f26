/*
 * Names the stages of a calendar day with fixed numbers and gives each a text form.
 */
#pragma once

// Where one day of the seven-day reward calendar stands.

#include <cstdint>

namespace mf {

enum class DailyRewardState : std::int32_t {
    NotAchieve = 0,
    CountDown = 1,
    Achieved = 2,
    Claimed = 3
};

inline const char* DailyRewardStateName(DailyRewardState s) {
    switch (s) {
        case DailyRewardState::NotAchieve:
            return "NotAchieve";
        case DailyRewardState::CountDown:
            return "CountDown";
        case DailyRewardState::Achieved:
            return "Achieved";
        case DailyRewardState::Claimed:
            return "Claimed";
    }
    // Reached only by a number outside the four; without a default case, compilers can warn of an
    // unhandled state.
    return "?";
}

}  // namespace mf
