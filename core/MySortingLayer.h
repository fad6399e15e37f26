#pragma once

// The fixed sorting layers of the game (what is drawn over what) and their names. Register (run
// with the core components) gives the engine their draw order: Background, Default, Character,
// Foreground, UI.

#include <cstdint>
#include <string_view>

namespace mf {

class GameObject;

enum class SortingLayerID : std::int32_t { Character = 0, UI = 1, Background = 2, Foreground = 3 };

struct SortingLayerAndOrder {
    int layerID = 0;  // a SortingLayerID
    int order = 0;
};

class MySortingLayer {
public:
    static constexpr std::string_view Get(SortingLayerID id) {
        switch (id) {
            case SortingLayerID::Character:
                return "Character";
            case SortingLayerID::UI:
                return "UI";
            case SortingLayerID::Background:
                return "Background";
            case SortingLayerID::Foreground:
                return "Foreground";
        }
        return "";
    }

    // Sets the engine's sorting-layer list to the game's draw order.
    static void Register();
    // Puts the object on the named sorting layer with that order.
    static void SetSortingLayer(GameObject& object, SortingLayerID layerID, int order);
};

}  // namespace mf
