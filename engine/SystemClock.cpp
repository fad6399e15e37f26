/*
 * Asks the system on each call and keeps no state; the zone offset is the one in force now,
 * daylight saving included.
 */
#include "engine/SystemClock.h"

#include <chrono>
#include <ctime>

namespace mf {

int64_t SystemClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemClock::UtcOffsetSeconds() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int32_t>(local.tm_gmtoff);
}

}  // namespace mf
