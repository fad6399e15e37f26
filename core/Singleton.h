#pragma once

// Base of the scene managers (GameManager, PopupManager, ...): Instance finds the one object of
// kind T on first use and remembers it. An object of kind T that wakes while none is remembered
// becomes the instance; the memory is cleared when that object goes away.
//
//   class GameManager : public Singleton<GameManager> { ... };
//   GameManager::Instance()->...
// A manager that overrides Awake calls Singleton<T>::Awake() first.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace mf {

template <class T>
class Singleton : public Component {
public:
    // The remembered instance; else an active object of kind T in the current scene; else the
    // first object of kind T (active or not) under the scene's root objects, in root order.
    static T* Instance() {
        if (instance_) return instance_;
        Scene* scene = Scene::current();
        if (!scene) return nullptr;
        T* found = scene->FindObjectOfType<T>(false);
        if (!found) {
            for (GameObject* root : scene->GetRootGameObjects()) {
                found = root->GetComponentInChildren<T>(true);
                if (found) break;
            }
        }
        Remember(found);
        return instance_;
    }
    static bool HasInstance() { return instance_ != nullptr; }

    void Awake() override {
        if (!instance_) Remember(static_cast<T*>(this));
    }
    void OnDestroy() override { Forget(); }
    ~Singleton() override { Forget(); }

private:
    static void Remember(T* found) {
        instance_ = found;
        instanceBase_ = found;
    }
    // Compared by this base's address: in the destructor `this` is no longer a T.
    void Forget() {
        if (instanceBase_ == this) Remember(nullptr);
    }
    static inline T* instance_ = nullptr;
    static inline const Singleton* instanceBase_ = nullptr;
};

}  // namespace mf
