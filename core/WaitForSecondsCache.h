#pragma once

// Shared wait objects for timed routines: one per duration, made on first request and reused,
// so the many timed routines of a battle build no new wait descriptions.
//
//   co_await WaitForSecondsCache::Get(0.5f);        // game time
//   co_await WaitForSecondsCache::WAIT_REAL_ONE;     // real time, runs under a paused game

#include <unordered_map>

#include "engine/Routine.h"

namespace mf {

class WaitForSecondsCache {
public:
    static inline const Wait WAIT_ONE{1.0};
    static inline const Wait WAIT_TWO{2.0};
    static inline const WaitRealtime WAIT_REAL_ONE{1.0};
    static inline const WaitRealtime WAIT_REAL_TWO{2.0};

    static const Wait& Get(float seconds);
    static const WaitRealtime& GetRealTime(float seconds);

private:
    static std::unordered_map<float, Wait>& GameWaits();
    static std::unordered_map<float, WaitRealtime>& RealWaits();
};

}  // namespace mf
