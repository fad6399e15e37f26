// A clock that tests and headless runs drive by hand: the time stands still until set or
// advanced; Pause()/Resume() notify the listeners like the real application would.
#pragma once

#include <cstdint>

#include "engine/Clock.h"

namespace mf {

class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t nowMs = 1767225600000 /* 2026-01-01 00:00 UTC */)
        : nowMs_(nowMs) {}

    int64_t NowMs() const override { return nowMs_; }
    int32_t UtcOffsetSeconds() const override { return utcOffset_; }
    void SetNowMs(int64_t ms) { nowMs_ = ms; }
    void AdvanceMs(int64_t ms) { nowMs_ += ms; }
    void AdvanceSeconds(double s) { nowMs_ += static_cast<int64_t>(s * 1000.0); }
    void SetUtcOffsetSeconds(int32_t s) { utcOffset_ = s; }
    void Pause() { Notify(AppEvent::Pause); }
    void Resume() { Notify(AppEvent::Resume); }

private:
    int64_t nowMs_;
    int32_t utcOffset_ = 0;
};

}  // namespace mf
