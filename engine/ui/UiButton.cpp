#include "engine/ui/UiButton.h"

#include "engine/GameObject.h"
#include "engine/ui/UiGroup.h"

namespace mf {

bool UiButton::CanClick() const {
    return interactable && enabled() && gameObject().activeInHierarchy() &&
           UiGroup::AllowsInteraction(gameObject());
}

bool UiButton::Click() {
    if (!CanClick()) return false;
    // Copy: a listener may replace the listeners (or close the popup holding the button).
    auto copy = listeners_;
    for (auto& fn : copy)
        if (fn) fn();
    auto watchers = observers_;
    for (auto& fn : watchers)
        if (fn) fn();
    return true;
}

void UiButton::DrawSelf(DrawList& list) {
    Color saved = color;
    if (!interactable || !UiGroup::AllowsInteraction(gameObject())) color = Scaled(color, 0.6f);
    UiImage::DrawSelf(list);
    color = saved;
}

}  // namespace mf
