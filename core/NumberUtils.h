#pragma once

// Compact number texts for counters and prices ("123.5K", "1.23M"), always in the invariant
// culture, and the rounding of large prices to a few significant digits.

#include <cstdint>
#include <string>

namespace mf {

class NumberUtils {
public:
    // Up to 99999 the plain integer; then thousands with at most one decimal ("123.5K"),
    // millions with at most two ("1.23M"), billions with at most three ("1.234B"). Decimals are
    // rounded half away from zero, trailing zeros dropped; negatives use the bands of |num|.
    static std::string ToKMB(std::int64_t num);

    // Up to 9999 unchanged; up to 99999 up to the next multiple of 10000; up to 999999 of
    // 100000; larger of 1000000. For negatives the ceiling goes towards zero.
    static std::int64_t Rounding(std::int64_t num);
};

}  // namespace mf
