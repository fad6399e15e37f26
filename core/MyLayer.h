#pragma once

// The fixed physics layers of the game and their names.

#include <cstdint>
#include <string_view>

namespace mf {

enum class LayerID : std::int32_t { Character = 0, Enemy = 1 };

class MyLayer {
public:
    static constexpr std::string_view Get(LayerID id) {
        switch (id) {
            case LayerID::Character:
                return "Character";
            case LayerID::Enemy:
                return "Enemy";
        }
        return "";
    }
};

}  // namespace mf
