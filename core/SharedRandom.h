#pragma once

// One seeded random generator shared by many callers and guarded by its own lock. The game has
// two (CollectionUtil's and Utils'); both are seeded from the command line's --seed, so a run
// with the same seed makes the same choices.

#include <cstdint>
#include <mutex>

namespace mf {

class SharedRandom {
public:
    explicit SharedRandom(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed);

    std::uint32_t NextU32();
    // minNum <= r < maxNum; minNum when the range is empty.
    int RandomInt(int minNum, int maxNum);
    // minNum <= r <= maxNum (both ends can come out).
    float RandomFloat(float minNum, float maxNum);

private:
    std::uint32_t NextLocked();

    std::mutex mutex_;
    std::uint64_t s_[4] = {};
};

}  // namespace mf
