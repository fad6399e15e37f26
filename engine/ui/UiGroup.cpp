/*
 * Walks from an object up to the root and refuses at the first enabled group that is not
 * interactable.
 */
#include "engine/ui/UiGroup.h"

#include "engine/GameObject.h"

namespace mf {

bool UiGroup::AllowsInteraction(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent())
        for (auto* grp : g->GetComponents<UiGroup>())
            if (grp->enabled() && !grp->interactable) return false;
    return true;
}

}  // namespace mf
