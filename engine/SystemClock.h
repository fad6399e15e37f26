// The real wall clock (std::chrono::system_clock) with the local time zone.
#pragma once

#include "engine/Clock.h"

namespace mf {

class SystemClock : public Clock {
public:
    int64_t NowMs() const override;
    int32_t UtcOffsetSeconds() const override;
};

}  // namespace mf
