/*
 * Draws random numbers from four 64-bit words of state guarded by one mutex. Seed expands a single
 * number into that state, and every draw advances it through NextLocked. The mutex is not
 * recursive, so code already holding it must call NextLocked rather than NextU32.
 */
#include "core/SharedRandom.h"

namespace mf {

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must stay within 1 to 63; a shift by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void SharedRandom::Seed(std::uint64_t seed) {
    std::lock_guard lock(mutex_);
    // Each call advances seed, so the four words differ and cannot all be zero, a state xoshiro
    // would never leave.
    for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**, upper 32 bits.
std::uint32_t SharedRandom::NextLocked() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return static_cast<std::uint32_t>(result >> 32);
}

std::uint32_t SharedRandom::NextU32() {
    std::lock_guard lock(mutex_);
    return NextLocked();
}

int SharedRandom::RandomInt(int minNum, int maxNum) {
    if (maxNum <= minNum) return minNum;
    // Widened before subtracting, since the span between two ints can exceed an int.
    const std::uint64_t range =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxNum) - minNum);
    std::lock_guard lock(mutex_);
    // Multiply-and-reject (Lemire): unbiased for every range.
    std::uint64_t m = std::uint64_t{NextLocked()} * range;
    auto low = static_cast<std::uint32_t>(m);
    if (low < range) {
        // This is 2^32 mod range, the number of surplus low values to reject: for range 6 it is 4,
        // so lows 0 to 3 are redrawn. It is below range, so the outer test often avoids the
        // division.
        const auto threshold = static_cast<std::uint32_t>((0x100000000ull - range) % range);
        while (low < threshold) {
            m = std::uint64_t{NextLocked()} * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(minNum + static_cast<std::int64_t>(m >> 32));
}

float SharedRandom::RandomFloat(float minNum, float maxNum) {
    const std::uint32_t bits = NextU32() >> 8;  // 24 bits
    // Dividing by 2^24 - 1, the largest 24-bit value, lets t reach exactly 1 and so maxNum come
    // out.
    const double t = static_cast<double>(bits) / 16777215.0;
    return static_cast<float>(minNum + (static_cast<double>(maxNum) - minNum) * t);
}

}  // namespace mf
