/*
 * Turns one on/off value into a clip, a tint and the visibility of up to three objects, each of
 * them optional.
 */
#include "ui/AnimButton.h"

#include "engine/GameObject.h"
#include "ui/AnimationPlayer.h"

namespace mf {

void AnimButton::SetInteractable(bool on) {
    interactable = on;
    SetHighlight(on);
}

void AnimButton::SetHighlight(bool on) {
    highlight_ = on;
    if (anim) {
        if (on) {
            anim->Play(onAnim);
            tint = Color(1, 1, 1, 1);
        } else if (!offAnim.empty() && anim->HasClip(offAnim)) {
            anim->Play(offAnim);
        } else {
            anim->Stop();
        }
    }
    if (offObj) {
        offObj->SetActive(!on);
        // An animation on the button's own object is left active, since hiding it would hide the
        // button.
        if (anim && &anim->gameObject() != &gameObject()) anim->gameObject().SetActive(on);
    }
    if (onObj) onObj->SetActive(on);
}

}  // namespace mf
