// Coin, price and counter arithmetic that sticks at the ends of the range it is stored in
// instead of wrapping. The save keeps these values as 32-bit integers, so a long enough career
// (or a large multiplier) would otherwise turn a rich player's coins negative.
#pragma once

#include <cstdint>
#include <limits>

namespace mf {

class Saturating {
public:
    static constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
    static constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();

    // v brought into the 32-bit range.
    static constexpr std::int32_t To32(std::int64_t v) {
        return static_cast<std::int32_t>(v < kMin32 ? kMin32 : (v > kMax32 ? kMax32 : v));
    }
    // a + b and a * b in 64 bits, stuck at the 64-bit ends.
    static constexpr std::int64_t Add64(std::int64_t a, std::int64_t b) {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r))
            return b > 0 ? std::numeric_limits<std::int64_t>::max()
                         : std::numeric_limits<std::int64_t>::min();
        return r;
    }
    static constexpr std::int64_t Mul64(std::int64_t a, std::int64_t b) {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                                      : std::numeric_limits<std::int64_t>::max();
        return r;
    }
    // The same, brought into the 32-bit range.
    static constexpr std::int32_t Add(std::int64_t a, std::int64_t b) { return To32(Add64(a, b)); }
    static constexpr std::int32_t Mul(std::int64_t a, std::int64_t b) { return To32(Mul64(a, b)); }
};

}  // namespace mf
