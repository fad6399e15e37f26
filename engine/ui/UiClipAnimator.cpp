/*
 * Plays one named clip at a time, where a clip is a length and a function that sets a pose for
 * progress from 0 to 1. Play starts it, Update advances it each frame, and it ends by itself at 1
 * or early through Stop or Finish. An empty current_ means nothing is playing.
 */
#include "engine/ui/UiClipAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/ui/UiElement.h"

namespace mf {

// An unknown name returns false and leaves the running clip alone. Progress 0 is applied at once,
// so the start pose doesn't wait for the next Update.
bool UiClipAnimator::Play(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return false;
    current_ = last_ = name;
    time_ = 0;
    if (it->second.apply) it->second.apply(0);
    return true;
}

// Leaves the target as it is in mid-clip, whereas Finish jumps to the end pose.
void UiClipAnimator::Stop() { current_.clear(); }

float UiClipAnimator::ClipLength(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0f : it->second.length;
}

float UiClipAnimator::CurrentClipLength() const { return ClipLength(currentClip()); }

void UiClipAnimator::Finish() {
    auto it = clips_.find(current_);
    if (it == clips_.end()) return;
    if (it->second.apply) it->second.apply(1);
    current_.clear();
}

void UiClipAnimator::Update() {
    if (current_.empty()) return;
    auto it = clips_.find(current_);
    if (it == clips_.end()) {
        current_.clear();
        return;
    }
    time_ += realtime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Avoids dividing by zero for a clip of length 0.
    float len = std::max(it->second.length, 1e-4f);
    // Capped, so a long frame still ends with exactly 1 and the final pose is reached.
    float t = std::min(time_ / len, 1.0f);
    if (it->second.apply) it->second.apply(t);
    if (t >= 1.0f) current_.clear();
}

void UiClipAnimator::AddPopupClips(UiClipAnimator& anim, UiElement& target) {
    // The clips may outlive the target, so they hold a Ref and do nothing once it gives null.
    Ref<UiElement> ref(&target);
    anim.AddClip("Open", {0.25f, [ref](float t) {
                              UiElement* e = ref.Get();
                              if (!e) return;
                              // Out-back: overshoots a little, then settles at 1.
                              float c1 = 1.70158f, c3 = c1 + 1, u = t - 1;
                              // At t = 0, k is 0 and the scale 0.7; near t = 0.58, k peaks at
                              // about 1.1, scale 1.03; at t = 1 both are 1. Opacity is already
                              // full at t = 0.4.
                              float k = 1 + c3 * u * u * u + c1 * u * u;
                              float s = 0.7f + 0.3f * k;
                              e->transform().SetLocalScale({s, s, 1});
                              e->alpha = std::min(1.0f, t * 2.5f);
                          }});
    anim.AddClip("Close", {0.2f, [ref](float t) {
                               UiElement* e = ref.Get();
                               if (!e) return;
                               float s = 1.0f - 0.25f * t;
                               e->transform().SetLocalScale({s, s, 1});
                               e->alpha = 1.0f - t;
                           }});
}

}  // namespace mf
