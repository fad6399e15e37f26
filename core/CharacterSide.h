#pragma once

// Which side of the board a unit fights for.

#include <cstdint>
#include <string_view>

namespace mf {

enum class CharacterSide : std::int32_t { Enemy = 0, Player = 1 };

constexpr std::string_view ToString(CharacterSide s) {
    return s == CharacterSide::Player ? "Player" : s == CharacterSide::Enemy ? "Enemy" : "";
}

}  // namespace mf
