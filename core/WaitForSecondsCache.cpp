/*
 * Keeps game-time and real-time waits in two maps keyed by duration, each filled on the first
 * request for an exact float value.
 */
#include "core/WaitForSecondsCache.h"

namespace mf {

std::unordered_map<float, Wait>& WaitForSecondsCache::GameWaits() {
    static std::unordered_map<float, Wait> waits;
    return waits;
}

std::unordered_map<float, WaitRealtime>& WaitForSecondsCache::RealWaits() {
    static std::unordered_map<float, WaitRealtime> waits;
    return waits;
}

const Wait& WaitForSecondsCache::Get(float seconds) {
    auto& waits = GameWaits();
    auto it = waits.find(seconds);
    if (it == waits.end()) it = waits.emplace(seconds, Wait(seconds)).first;
    // Handing out a reference is sound because unordered_map does not move its elements when it
    // grows, and nothing here erases one.
    return it->second;
}

const WaitRealtime& WaitForSecondsCache::GetRealTime(float seconds) {
    auto& waits = RealWaits();
    auto it = waits.find(seconds);
    if (it == waits.end()) it = waits.emplace(seconds, WaitRealtime(seconds)).first;
    return it->second;
}

}  // namespace mf
