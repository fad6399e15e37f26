/*
 * Keeps the ordered layer names; a layer's value is its index.
 */
#include "engine/SortingLayer.h"

#include <algorithm>

namespace mf {

namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> list{"Default"};
    return list;
}
}  // namespace

// "Default" goes in front only if absent: Back, Front becomes Default 0, Back 1, Front 2. If
// present, it keeps its place.
void SortingLayer::SetLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    List() = std::move(names);
}

const std::vector<std::string>& SortingLayer::layers() {
    return List();
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    const auto& l = List();
    for (size_t i = 0; i < l.size(); ++i) {
        if (l[i] == name) return static_cast<int>(i);
    }
    // Unknown name.
    return -1;
}

}  // namespace mf
