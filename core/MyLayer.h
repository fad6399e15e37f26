#pragma once

// The fixed physics layers of the game, their names and their numbers. The engine builds in
// layers 0 to 5; the game's own follow from 8, named by Register (run with the core components).

#include <cstdint>
#include <string_view>

namespace mf {

class GameObject;

enum class LayerID : std::int32_t { Character = 0, Enemy = 1 };

class MyLayer {
public:
    static constexpr int kFirstLayer = 8;

    static constexpr std::string_view Get(LayerID id) {
        switch (id) {
            case LayerID::Character:
                return "Character";
            case LayerID::Enemy:
                return "Enemy";
        }
        return "";
    }
    // The physics layer number of id.
    static constexpr int Number(LayerID id) { return kFirstLayer + static_cast<int>(id); }

    // Names the game's layers in the engine's layer table.
    static void Register();
    // Puts the object and all its descendants on the named layer.
    static void SetLayerRecursive(GameObject& object, LayerID id);
};

}  // namespace mf
