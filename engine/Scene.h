// A world of GameObjects: owns them, runs their frame in a fixed order and destroys them at the
// end of the frame. Loading a scene again means building a fresh Scene (SceneManager does it).
//
// One frame (RunFrame):
//   1. Start of every component enabled since the last frame (creation order)
//   2. Update of every active, enabled component (creation order)
//   3. routines whose wait is over (start order)
//   4. tweens
//   5. physics: bodies move, trigger and collision callbacks
//   6. LateUpdate (creation order)
//   7. end-of-frame destruction, in the order Destroy was called
// Time and input are advanced by the Engine before the frame.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/PhysicsWorld2D.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RoutineHandle.h"
#include "engine/RoutineScheduler.h"
#include "engine/TweenManager.h"

namespace mf {

class Scene {
public:
    explicit Scene(std::string name = "Scene");
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Runs OnDisable/OnDestroy of every object (as an unload does), then frees everything.
    ~Scene();

    const std::string& name() const { return name_; }

    // A new, active object (a root unless parent is given).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Runs end-of-frame destruction now (tests, scene set-up outside a frame).
    void FlushDestroyed();
    // Destroys every object now, running OnDisable/OnDestroy (a scene unload).
    void Unload();
    // Destroys one object (and its children) now, with OnDisable/OnDestroy. Prefer
    // GameObject::Destroy; this is for objects that never ran (a prefab that failed to build).
    void DestroyImmediate(GameObject* object);

    void RunFrame();
    bool inFrame() const { return inFrame_; }
    uint64_t framesRun() const { return framesRun_; }

    // Objects in creation order, destroyed ones excluded.
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<GameObject*>& allObjects() const { return objects_; }
    GameObject* Find(std::string_view name) const;        // active objects only
    GameObject* FindWithTag(std::string_view tag) const;  // active objects only
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // A routine owned by the scene itself (not by a component): runs until it ends or the
    // scene goes away.
    RoutineHandle StartRoutine(Routine routine);

    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return *tweens_; }
    PhysicsWorld2D& physics() { return *physics_; }

    // Moves a root object (with its children, their routines, tweens and colliders) into another
    // scene. SceneManager uses it for objects kept across scene loads.
    void MoveGameObjectTo(GameObject* root, Scene& destination);

    // The scene that is running a frame now; else the SceneManager's active scene; else the
    // most recently made scene that still exists. Static helpers (Physics2D, Tween, Camera::main)
    // act on it.
    static Scene* current();

private:
    friend class GameObject;
    friend class Component;

    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    // Takes `c` off the update and late-update lists (its slots become holes).
    void DropFromUpdaters(Component* c);
    void PropagateActive(GameObject& go, bool parentActive);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void MarkDestroyed(GameObject& go);
    void QueueDestroy(Component* c);
    void DestroyComponentNow(Component& c);
    void DestroyNow(GameObject& go);
    void CompactLists();
    void RunStarts();

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> owned_;  // parallel to objects_
    std::vector<GameObject*> objects_;                // creation order; nullptr while compacting
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> startQueue_;
    // Scratch lists of PropagateActive, one per nesting level (an Awake or OnEnable may change
    // another object's active state), kept so that activating a pooled object allocates nothing.
    std::deque<std::vector<GameObject*>> activeScratch_;
    std::size_t activeDepth_ = 0;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<GameObject*> scratchNodes_;
    RoutineScheduler routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<PhysicsWorld2D> physics_;
    uint64_t framesRun_ = 0;
    size_t objectHoles_ = 0;
    size_t updaterHoles_ = 0;
    bool inFrame_ = false;
    bool unloading_ = false;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (GameObject* go : objects_) {
        if (!go || go->isDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* go : objects_) {
        if (!go || go->isDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (T* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace mf
