/*
 * Keeps one process-wide table of layer names and turns names into indices and masks. The table is
 * filled on first use inside Names(), so it does not depend on static initialisation order.
 */
#include "engine/LayerMask.h"

#include <array>

namespace mf {

namespace {
std::array<std::string, LayerMask::kLayers>& Names() {
    static std::array<std::string, LayerMask::kLayers> names = [] {
        std::array<std::string, LayerMask::kLayers> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers are stored as empty strings, so an empty name would otherwise match the first
    // of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayers; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayers) return {};
    return Names()[layer];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // An unknown name gives -1, which Bit turns into 0. {"Water", "UI"} gives 16 | 32 = 48.
    for (std::string_view n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayers) return;
    Names()[layer] = std::move(name);
}

}  // namespace mf
