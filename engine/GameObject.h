// A scene object: name, tag, physics layer, sorting layer and order, active flag, a Transform
// (with parent and children) and the components attached to it. Made and owned by a Scene;
// destroyed at the end of the frame by GameObject::Destroy.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace mf {

class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Physics layer number 0..31 (LayerMask names them).
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Sorting layer name (SortingLayer orders them) and order within the layer.
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    GameObject* parent() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs Awake (first time) and OnEnable of the components of every object that
    // becomes active in the hierarchy; deactivating runs OnDisable and stops their routines.
    void SetActive(bool value);
    // Destroy() was called: it is gone at the end of the frame.
    bool isDestroyed() const { return destroyed_; }

    // Components. T must derive from Component.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then the children depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Stops the routines of every component of this object.
    void StopAllRoutines();

    // Marks the object and its children for destruction at the end of the frame (their
    // routines and tweens stop now). Null or already destroyed: nothing happens.
    static void Destroy(GameObject* object);
    // Removes one component at the end of the frame.
    static void Destroy(Component* component);

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    GameObject(Scene& scene, std::string name);

    Component* AddComponentInternal(std::unique_ptr<Component> c, bool hasUpdate,
                                    bool hasLateUpdate);
    void UpdateActiveInHierarchy(bool parentActive);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string sortingLayerName_ = "Default";
    int layer_ = 0;
    int sortingOrder_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    uint32_t sceneIndex_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

namespace detail {
template <class T>
constexpr bool OverridesUpdate() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
}
template <class T>
constexpr bool OverridesLateUpdate() {
    return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponentInternal(std::move(c), detail::OverridesUpdate<T>(),
                         detail::OverridesLateUpdate<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children()) {
        for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent()) {
        if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace mf
