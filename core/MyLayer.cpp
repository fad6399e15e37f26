/*
 * Gives the game's own layers their engine names and moves whole object trees onto one of them.
 */
#include "core/MyLayer.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Transform.h"

namespace mf {

void MyLayer::Register() {
    // A new LayerID has to be added to this list too, or its layer stays unnamed.
    for (LayerID id : {LayerID::Character, LayerID::Enemy})
        LayerMask::SetLayerName(Number(id), std::string(Get(id)));
}

void MyLayer::SetLayerRecursive(GameObject& object, LayerID id) {
    object.SetLayer(Number(id));
    for (Transform* child : object.transform().children())
        SetLayerRecursive(child->gameObject(), id);
}

}  // namespace mf
