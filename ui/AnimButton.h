// A button whose on and off looks are animations: switched on it loops its "on" clip (tinted
// white) and shows its on-object, switched off it plays its "off" clip once and shows its
// off-object instead.
#pragma once

#include <string>

#include "engine/render/Color.h"
#include "engine/ui/UiButton.h"

namespace mf {

class AnimationPlayer;
class GameObject;

class AnimButton : public UiButton {
public:
    AnimationPlayer* anim = nullptr;
    std::string onAnim, offAnim;  // clip names; empty: none
    GameObject* onObj = nullptr;
    GameObject* offObj = nullptr;
    Color tint{1, 1, 1, 1};

    bool Interactable() const { return interactable; }
    // Sets the button's own state and the highlight to the same value.
    void SetInteractable(bool on);
    void SetHighlight(bool on);
    bool highlighted() const { return highlight_; }

private:
    bool highlight_ = false;
};

}  // namespace mf
