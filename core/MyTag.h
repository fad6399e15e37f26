/*
 * Maps each tag id to its text with a switch that can run at compile time.
 */
#pragma once

// The fixed object tags of the game and their names.

#include <cstdint>
#include <string_view>

namespace mf {

enum class TagID : std::int32_t {
    Player = 0,
    Enemy = 1,
    Food = 2,
    Bullet = 3,
    Default = 4,
    Untagged = 5,
    Pet = 6,
};

class MyTag {
public:
    // The views point at string literals, so they stay valid for the whole run. Leaving out a
    // default case lets the compiler warn when a new TagID has no text.
    static constexpr std::string_view Get(TagID id) {
        switch (id) {
            case TagID::Player:
                return "Player";
            case TagID::Enemy:
                return "Enemy";
            case TagID::Food:
                return "Food";
            case TagID::Bullet:
                return "Bullet";
            case TagID::Default:
                return "Default";
            case TagID::Untagged:
                return "Untagged";
            case TagID::Pet:
                return "Pet";
        }
        // Reached only by a value outside the enumerators, such as one cast from an integer.
        return "";
    }
};

}  // namespace mf
