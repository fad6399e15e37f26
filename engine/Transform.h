// Position, rotation (degrees about the view axis) and scale of a GameObject, local to its
// parent, plus the parent/child hierarchy. Every GameObject has exactly one, as a member.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace mf {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    // Local values, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }  // degrees, counter-clockwise
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return {0.0f, 0.0f, localRotation_}; }
    void SetLocalEulerAngles(Vec3 e) { localRotation_ = e.z; }

    // World values (through every parent).
    Vec3 position() const;
    void SetPosition(Vec3 p);
    float rotation() const;  // degrees
    void SetRotation(float degrees);
    Vec3 eulerAngles() const { return {0.0f, 0.0f, rotation()}; }
    void SetEulerAngles(Vec3 e) { SetRotation(e.z); }
    Vec3 lossyScale() const;

    void Translate(Vec3 delta) { SetPosition(position() + delta); }  // in world space
    void Rotate(float degrees) { localRotation_ += degrees; }
    // World-space axes of this transform (rotation only).
    Vec3 right() const;
    Vec3 up() const;

    Vec3 TransformPoint(Vec3 local) const;         // local -> world
    Vec3 InverseTransformPoint(Vec3 world) const;  // world -> local
    Vec3 TransformDirection(Vec3 local) const;     // rotation only

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world position/rotation/scale (as far as possible).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view path) const;  // "Child/GrandChild" by names
    bool IsChildOf(const Transform& other) const;  // true for itself too
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0.0f;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace mf
