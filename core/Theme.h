// The build's seasonal theme: the scene flow picks it, skeletons with a seasonal skin wear it.
#pragma once

#include <cstdint>

namespace mf {

enum class Theme : std::int32_t { Normal = 0, Noel = 1 };

}  // namespace mf
