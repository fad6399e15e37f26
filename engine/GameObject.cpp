/*
 * Keeps an object's own flags and component list, and leaves work that reaches beyond it to its
 * Scene: spreading the active state, registering and enabling components, stopping routines and
 * queueing destruction.
 */
#include "engine/GameObject.h"

#include "engine/Log.h"
#include "engine/Scene.h"

namespace mf {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::parent() const {
    return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warn("layer {} out of range for '{}'", layer, name_);
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // A root has no parent and counts as having an active one, so its own flag decides.
    GameObject* p = parent();
    UpdateActiveInHierarchy(p ? p->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    scene_->PropagateActive(*this, parentActive);
}

Component* GameObject::AddComponentInternal(std::unique_ptr<Component> c, bool hasUpdate,
                                            bool hasLateUpdate) {
    Component* raw = c.get();
    // The owner and update flags are filled in before registration and Awake, so both see a
    // complete component.
    raw->gameObject_ = this;
    raw->hasUpdate_ = hasUpdate;
    raw->hasLateUpdate_ = hasLateUpdate;
    components_.push_back(std::move(c));
    scene_->RegisterComponent(raw);
    if (activeInHierarchy_ && !destroyed_) {
        raw->awakened_ = true;
        raw->Awake();
        // Awake may disable or destroy the component or deactivate the object, so every condition
        // is tested again before enabling.
        if (raw->enabled_ && activeInHierarchy_ && !raw->destroyed_) scene_->EnableComponent(*raw);
    }
    return raw;
}

void GameObject::StopAllRoutines() {
    for (auto& c : components_) scene_->routines().StopAll(*c);
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    object->scene_->MarkDestroyed(*object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroyed_ || !component->gameObject_) return;
    component->gameObject_->scene_->QueueDestroy(component);
}

}  // namespace mf
