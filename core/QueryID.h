#pragma once

// The live-content query lists that poolable instances can enter (characters find each other
// through them).

#include <cstdint>
#include <string_view>

namespace mf {

enum class QueryID : std::int32_t {
    None = -1,
    AllEnemy = 0,
    Enemy = 1,
    Player = 2,
    AllCharacter = 3,
    Max = 4,  // the number of lists
};

constexpr std::string_view ToString(QueryID q) {
    switch (q) {
        case QueryID::None:
            return "None";
        case QueryID::AllEnemy:
            return "AllEnemy";
        case QueryID::Enemy:
            return "Enemy";
        case QueryID::Player:
            return "Player";
        case QueryID::AllCharacter:
            return "AllCharacter";
        case QueryID::Max:
            return "Max";
    }
    return "";
}

}  // namespace mf
