// Names of the 32 physics layers and bit masks over them. Layers 0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are built in; the game names the
// rest at start-up (SetLayerName).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace mf {

class LayerMask {
public:
    static constexpr int kLayers = 32;
    static constexpr uint32_t Everything = 0xFFFFFFFFu;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer or a number out of range.
    static std::string LayerToName(int layer);
    // Bits of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
    static constexpr uint32_t Bit(int layer) {
        return (layer >= 0 && layer < kLayers) ? (1u << layer) : 0u;
    }
};

}  // namespace mf
