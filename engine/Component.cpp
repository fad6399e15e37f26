/*
 * Reaches the scene through the owning GameObject and leaves enabling, disabling and routine
 * scheduling to it, guarded by the component's own flags.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace mf {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
Scene& Component::scene() const {
    return gameObject_->scene();
}
const std::string& Component::name() const {
    return gameObject_->name();
}

bool Component::isActiveAndEnabled() const {
    // gameObject_ is tested before it is followed, so a component without an object reports false.
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy() &&
           !gameObject_->isDestroyed();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake, or under an inactive object, just the flag changes and the scene is not told.
    if (!gameObject_ || !awakened_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (value)
        gameObject_->scene().EnableComponent(*this);
    else
        gameObject_->scene().DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A destroyed component gets an empty handle, and the routine is not handed to the scheduler.
    if (destroyed_) return {};
    return gameObject_->scene().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (gameObject_) gameObject_->scene().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (gameObject_) gameObject_->scene().routines().StopAll(*this);
}

}  // namespace mf
