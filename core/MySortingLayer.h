#pragma once

// The fixed sorting layers of the game (what is drawn over what) and their names.

#include <cstdint>
#include <string_view>

namespace mf {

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
};

}  // namespace mf
