// Base of every behaviour attached to a GameObject. The scene calls the lifecycle hooks
// (Awake, OnEnable, Start, Update, LateUpdate, OnDisable, OnDestroy) in a fixed order; a
// component type that does not override Update/LateUpdate costs nothing per frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/RoutineHandle.h"

namespace mf {

class GameObject;
class Transform;
class Scene;
class Collider2D;
struct Collision2D;
class Routine;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;

    // The enabled flag of the component (a disabled one gets no Update/LateUpdate and no
    // contact callbacks, but its routines keep running, as with the engine it replaces).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Routines run by the scene on behalf of this component. Starting runs the routine at
    // once up to its first wait. They stop when the object is deactivated or destroyed.
    // Starting on an inactive object logs a warning and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    size_t runningRoutineCount() const { return routines_.size(); }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contact callbacks (see Physics2D).
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    bool awakened() const { return awakened_; }
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;

    GameObject* gameObject_ = nullptr;
    std::vector<uint32_t> routines_;  // scheduler entry slots owned by this component
    uint32_t updateIndex_ = UINT32_MAX;
    uint32_t lateUpdateIndex_ = UINT32_MAX;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool inStartQueue_ = false;
    bool enabledCalled_ = false;    // OnEnable ran more recently than OnDisable
    bool destroyed_ = false;        // Destroy() was called on it
    bool destroyedCalled_ = false;  // OnDestroy ran
    bool hasUpdate_ = false;
    bool hasLateUpdate_ = false;
};

}  // namespace mf
