// A switch over a whole subtree of widgets: when not interactable, no button below it reacts
// (the HUD's button group during a battle).
#pragma once

#include "engine/Component.h"

namespace mf {

class UiGroup : public Component {
public:
    bool interactable = true;
    // Whether every UiGroup from go up to the root allows interaction.
    static bool AllowsInteraction(const class GameObject& go);
};

}  // namespace mf
