// The wall clock of the binary. Play mode runs with the system clock, shifted when --clock gave
// a start time; a headless run with --clock starts there and moves only with the steps it runs
// (one 1/60 s step each) and the script's `clock` lines, so a scripted run is the same every
// time. A clock fixed by --clock (an instant in UTC) has no time zone offset.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/SystemClock.h"

namespace mf {

class HarnessClock : public Clock {
public:
    // startMs: milliseconds since 1970 UTC; stepped: advances only by Advance().
    HarnessClock(std::optional<std::int64_t> startMs, bool stepped);

    std::int64_t NowMs() const override;
    std::int32_t UtcOffsetSeconds() const override;

    void Shift(std::int64_t ms) { offsetMs_ += ms; }
    void Set(std::int64_t unixMs) { offsetMs_ += unixMs - NowMs(); }
    void Advance(double seconds);

    // "YYYY-MM-DDTHH:MM:SSZ" as seconds since 1970 (years 1970 to 9999), or nothing.
    static std::optional<std::int64_t> ParseIso(std::string_view text);
    static std::string FormatIso(std::int64_t unixSeconds);

private:
    SystemClock system_;
    bool stepped_;
    bool fixedZone_;
    std::int64_t offsetMs_ = 0;
    double steppedMs_ = 0;
    std::int64_t base_ = 0;
};

}  // namespace mf
