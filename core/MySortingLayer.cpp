/*
 * Tells the engine the sorting layers in drawing order and places objects on them by name, both
 * with the strings from Get.
 */
#include "core/MySortingLayer.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/SortingLayer.h"

namespace mf {

void MySortingLayer::Register() {
    // Position in this list sets the draw order, not the enum value: Background is 2 yet comes
    // first.
    SortingLayer::SetLayers({std::string(Get(SortingLayerID::Background)), "Default",
                             std::string(Get(SortingLayerID::Character)),
                             std::string(Get(SortingLayerID::Foreground)),
                             std::string(Get(SortingLayerID::UI))});
}

void MySortingLayer::SetSortingLayer(GameObject& object, SortingLayerID layerID, int order) {
    object.SetSortingLayerName(std::string(Get(layerID)));
    object.SetSortingOrder(order);
}

}  // namespace mf
