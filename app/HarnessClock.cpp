/*
 * Gives the game its wall time from one of three sources: the system clock, the system clock
 * shifted to a chosen start, or a chosen start that moves only through Advance. The constructor
 * picks the source once. ParseIso and FormatIso convert between UTC text and seconds since 1970,
 * while the clock itself counts milliseconds.
 */
#include "app/HarnessClock.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace mf {

namespace {

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March, which puts the leap day last. 1970-01-01 becomes year 1969, era 4, yoe
    // 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Does not check the length: at + n must lie within s, which ParseIso ensures by testing the size
// first.
bool Digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

// Stepping needs a start as well; without one the clock follows the system even when `stepped` is
// passed.
HarnessClock::HarnessClock(std::optional<std::int64_t> startMs, bool stepped)
    : stepped_(stepped && startMs.has_value()), fixedZone_(startMs.has_value()) {
    const std::int64_t sys = system_.NowMs();
    base_ = stepped_ ? *startMs : sys;
    if (startMs && !stepped_) offsetMs_ = *startMs - sys;
}

std::int64_t HarnessClock::NowMs() const {
    // Rounding happens only on reading, so sixty steps of 1/60 s make 1000 ms, not 60 times 17.
    const std::int64_t now =
        stepped_ ? base_ + static_cast<std::int64_t>(std::llround(steppedMs_)) : system_.NowMs();
    return now + offsetMs_;
}

std::int32_t HarnessClock::UtcOffsetSeconds() const {
    // A chosen start also fixes the zone to UTC, so local dates do not depend on the machine.
    return fixedZone_ ? 0 : system_.UtcOffsetSeconds();
}

void HarnessClock::Advance(double seconds) {
    if (stepped_ && seconds > 0) steppedMs_ += seconds * 1000.0;
}

std::optional<std::int64_t> HarnessClock::ParseIso(std::string_view s) {
    if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
        s[16] != ':' || s[19] != 'Z')
        return std::nullopt;
    int y, mo, d, h, mi, se;
    if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, mo) || !Digits(s, 8, 2, d) ||
        !Digits(s, 11, 2, h) || !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, se))
        return std::nullopt;
    if (y < 1970 || mo < 1 || mo > 12 || h > 23 || mi > 59 || se > 59 || d < 1) return std::nullopt;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month was checked above, so the index is in range.
    if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return std::nullopt;
    return DaysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + se;
}

std::string HarnessClock::FormatIso(std::int64_t t) {
    // Rounds down for times before 1970: t = -1 gives day -1 and second 86399, that is 23:59:59.
    std::int64_t z = (t >= 0 ? t : t - 86399) / 86400;
    const std::int64_t secs = t - z * 86400;
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(y % 100000), m, d,
                  int(secs / 3600), int(secs / 60 % 60), int(secs % 60));
    return buf;
}

}  // namespace mf
