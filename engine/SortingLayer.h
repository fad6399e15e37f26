// The ordered list of sorting-layer names: renderers draw layer by layer in this order, then
// by sorting order within a layer. "Default" exists from the start; the game sets the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mf {

class SortingLayer {
public:
    // Replaces the list ("Default" is kept, at its given place or first when absent).
    static void SetLayers(std::vector<std::string> namesInDrawOrder);
    static const std::vector<std::string>& layers();
    // Draw position of the layer (0 first); -1 when unknown.
    static int GetLayerValueFromName(std::string_view name);
    static bool IsValid(std::string_view name) { return GetLayerValueFromName(name) >= 0; }
};

}  // namespace mf
