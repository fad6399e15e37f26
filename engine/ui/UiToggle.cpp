/*
 * Flips a switch on click and draws it as a pill with the knob at the on or off end.
 */
#include "engine/ui/UiToggle.h"

namespace mf {

void UiToggle::SetIsOn(bool on, bool notify) {
    if (isOn == on) return;
    isOn = on;
    if (notify && onValueChanged) onValueChanged(isOn);
}

bool UiToggle::Click() {
    if (!CanClick()) return false;
    // Flipping first means that whatever the base click runs sees the new isOn.
    SetIsOn(!isOn);
    UiButton::Click();
    return true;
}

void UiToggle::DrawSelf(DrawList& list) {
    const UiRect& r = localRect();
    float h = r.h;
    list.RoundRect(r.x, r.y, r.w, h, h / 2, isOn ? onColor : offColor);
    float knob = h * 0.4f;
    float cx = isOn ? r.x + r.w - h / 2 : r.x + h / 2;
    list.Circle({cx, r.y + h / 2}, knob, Color(1, 1, 1, 1));
}

}  // namespace mf
