#pragma once

// Framework helpers: a second shared random generator (kept apart from CollectionUtil's so the
// framework's draws do not shift the game's) and small text helpers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SharedRandom.h"

namespace mf {

class Utils {
public:
    static SharedRandom& Generator();

    // minNum <= r < maxNum, from the framework's own generator.
    static int RandomInt(int minNum, int maxNum) { return Generator().RandomInt(minNum, maxNum); }
    static float RandomFloat(float minNum, float maxNum) {
        return Generator().RandomFloat(minNum, maxNum);
    }

    static std::string Join(const std::vector<std::string>& parts, std::string_view separator);
};

}  // namespace mf
