#pragma once

// What the next step of a hero is: a level-up, an evolution at its level cap, an unlock, or
// nothing more. The hero records answer it and the upgrade rules price it.

#include <cstdint>

namespace mf {

enum class UpgradeType : std::int32_t { Level = 0, Evolve = 1, Unlock = 2, None = 3 };

}  // namespace mf
