// Tweens: animate a transform (move, scale, rotate, punch) or a value (fade of an alpha or
// colour, any float) over a duration with an easing curve. Options chain on the returned handle:
//
//   Tween::Move(tf, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tween::Fade(image, image.color, 0.0f, 1.0f).SetRealtime();   // runs while time scale is 0
//
// The default ease is OutQuad. A tween belongs to its target: it dies silently when the target
// is destroyed, and Tween::Kill(target) stops every tween of it. Tweens of inactive objects keep
// running. The start value is taken when the tween starts (after its delay).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/Color.h"
#include "engine/Ease.h"
#include "engine/Vec3.h"

namespace mf {

class Transform;
class Component;
class GameObject;
class Object;
class TweenManager;

enum class LoopType { Restart, Yoyo };

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(uint32_t manager, uint32_t slot, uint32_t generation)
        : manager_(manager), slot_(slot), generation_(generation) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // Real time: ignores the time scale (the engine this replaces calls it SetUpdate(true)).
    TweenHandle& SetRealtime(bool realtime = true);
    TweenHandle& SetUpdate(bool ignoreTimeScale) { return SetRealtime(ignoreTimeScale); }
    // loops = -1 repeats for ever; OnComplete runs after the last loop.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);

    // complete = true jumps to the end value and runs OnComplete.
    void Kill(bool complete = false);
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenManager;
    uint32_t manager_ = 0;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class Tween {
public:
    // Transform tweens; their target is the transform's GameObject.
    static TweenHandle Move(Transform& t, Vec3 to, float duration);  // world position
    static TweenHandle MoveX(Transform& t, float to, float duration);
    static TweenHandle MoveY(Transform& t, float to, float duration);
    static TweenHandle LocalMove(Transform& t, Vec3 to, float duration);
    static TweenHandle Scale(Transform& t, Vec3 to, float duration);  // local scale
    static TweenHandle Scale(Transform& t, float to, float duration) {
        return Scale(t, Vec3{to, to, to}, duration);
    }
    static TweenHandle Rotate(Transform& t, float toDegrees, float duration);  // local rotation
    // Punches shake around the start value and come back to it: the offset swings vibrato
    // times, shrinking; elasticity 0..1 is how far it swings back past the start.
    static TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
    static TweenHandle PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                                     float elasticity = 1.0f);

    // Value tweens; `owner` is the component holding the value (the tween dies with it).
    static TweenHandle Fade(Component& owner, Color& color, float toAlpha, float duration);
    static TweenHandle Fade(Component& owner, float& alpha, float to, float duration);
    static TweenHandle ColorTo(Component& owner, Color& color, Color to, float duration);
    static TweenHandle Float(Component& owner, float from, float to, float duration,
                             std::function<void(float)> setter);
    // Calls back after a delay (game time unless SetRealtime).
    static TweenHandle DelayedCall(Component& owner, float delay, std::function<void()> callback);

    // Stops the tweens whose target is this object; for a GameObject also those of its
    // components. Returns how many were stopped.
    static int Kill(GameObject& target, bool complete = false);
    static int Kill(Component& target, bool complete = false);
    static int Kill(Transform& target, bool complete = false);
};

}  // namespace mf
