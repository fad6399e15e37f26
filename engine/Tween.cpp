/*
 * Turns each tween call into a TweenManager::Settings record and adds it to the manager of the
 * scene that holds the target. TransformTween fills the record for transforms; ValueSettings fills
 * the common part for component values, and its callers add the pointer or setter. Nothing is
 * animated here: the manager reads and writes the value later.
 */
#include "engine/Tween.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace mf {

namespace {
using Kind = TweenManager::Kind;

// The GameObject is both target and owner, so Kill on the object or its transform finds the tween,
// while Kill on a component does not.
TweenHandle TransformTween(Transform& t, Kind kind, Vec3 to, float duration, int vibrato = 10,
                           float elasticity = 1.0f) {
    GameObject& go = t.gameObject();
    TweenManager::Settings s;
    s.kind = kind;
    s.target = &go;
    s.owner = &go;
    s.transform = &t;
    s.to = to;
    s.duration = duration;
    s.vibrato = vibrato;
    s.elasticity = elasticity;
    return go.scene().tweens().Add(std::move(s));
}

// The component is the target and its GameObject the owner, so killing by either stops the tween.
TweenManager::Settings ValueSettings(Component& owner, Kind kind, float duration) {
    TweenManager::Settings s;
    s.kind = kind;
    s.target = &owner;
    s.owner = &owner.gameObject();
    s.duration = duration;
    return s;
}
}  // namespace

TweenHandle Tween::Move(Transform& t, Vec3 to, float d) {
    return TransformTween(t, Kind::Move, to, d);
}
TweenHandle Tween::MoveX(Transform& t, float to, float d) {
    return TransformTween(t, Kind::MoveX, {to, 0, 0}, d);
}
TweenHandle Tween::MoveY(Transform& t, float to, float d) {
    return TransformTween(t, Kind::MoveY, {0, to, 0}, d);
}
TweenHandle Tween::LocalMove(Transform& t, Vec3 to, float d) {
    return TransformTween(t, Kind::LocalMove, to, d);
}
TweenHandle Tween::Scale(Transform& t, Vec3 to, float d) {
    return TransformTween(t, Kind::Scale, to, d);
}
TweenHandle Tween::Rotate(Transform& t, float to, float d) {
    // The angle travels in to.x, where the manager reads it for this kind.
    return TransformTween(t, Kind::Rotate, {to, 0, 0}, d);
}
TweenHandle Tween::PunchScale(Transform& t, Vec3 punch, float d, int vibrato, float elasticity) {
    return TransformTween(t, Kind::PunchScale, punch, d, vibrato, elasticity);
}
TweenHandle Tween::PunchPosition(Transform& t, Vec3 punch, float d, int vibrato, float elasticity) {
    return TransformTween(t, Kind::PunchPosition, punch, d, vibrato, elasticity);
}

TweenHandle Tween::Fade(Component& owner, Color& color, float toAlpha, float d) {
    auto s = ValueSettings(owner, Kind::ColorAlpha, d);
    // The pointer is kept for the tween's life, so the colour must live as long as the owner
    // component.
    s.color = &color;
    s.to = {toAlpha, 0, 0};
    return owner.scene().tweens().Add(std::move(s));
}

TweenHandle Tween::Fade(Component& owner, float& alpha, float to, float d) {
    auto s = ValueSettings(owner, Kind::Alpha, d);
    s.value = &alpha;
    s.to = {to, 0, 0};
    return owner.scene().tweens().Add(std::move(s));
}

TweenHandle Tween::ColorTo(Component& owner, Color& color, Color to, float d) {
    auto s = ValueSettings(owner, Kind::ColorRgba, d);
    s.color = &color;
    s.toColor = to;
    return owner.scene().tweens().Add(std::move(s));
}

TweenHandle Tween::Float(Component& owner, float from, float to, float d,
                         std::function<void(float)> setter) {
    auto s = ValueSettings(owner, Kind::Float, d);
    // The start is handed over here because a setter gives the manager nothing to read it from.
    s.from = from;
    s.to = {to, 0, 0};
    s.setter = std::move(setter);
    return owner.scene().tweens().Add(std::move(s));
}

TweenHandle Tween::DelayedCall(Component& owner, float delay, std::function<void()> callback) {
    auto s = ValueSettings(owner, Kind::Delay, delay);
    // A delayed call is a tween that changes no value: the wait is its duration, and the callback
    // runs as it completes.
    s.onComplete = std::move(callback);
    TweenHandle h = owner.scene().tweens().Add(std::move(s));
    h.SetEase(Ease::Linear);
    return h;
}

int Tween::Kill(GameObject& target, bool complete) {
    // Matches by owner, which takes in tweens whose target is a component of the object.
    return target.scene().tweens().Kill(target, true, complete);
}
int Tween::Kill(Component& target, bool complete) {
    return target.scene().tweens().Kill(target, false, complete);
}
int Tween::Kill(Transform& target, bool complete) {
    // Matches by target: stops the object's transform tweens and leaves those of its components
    // running.
    return target.gameObject().scene().tweens().Kill(target.gameObject(), false, complete);
}

}  // namespace mf
