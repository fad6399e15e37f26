#pragma once

// The saved record of the talent spin: a spin counter and a free-spin flag.

#include <cstdint>

namespace mf {

class UserSpinTalent {
public:
    std::int32_t spinCount = 0;
    bool spinFree = false;

    friend bool operator==(const UserSpinTalent&, const UserSpinTalent&) = default;
};

}  // namespace mf
