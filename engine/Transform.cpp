/*
 * Converts positions, rotations and scales between a transform's local space and the world, and
 * edits the child lists that link transforms. World values are not stored: each query climbs the
 * parent chain, and the world setters first convert their value into the parent's space. Hierarchy
 * edits keep both sides of a link in step, the child's parent_ and the parent's children_.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Mathf.h"

namespace mf {

namespace {
Vec3 RotateZ(Vec3 v, float degrees) {
    if (degrees == 0.0f) return v;
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotation, then offset, after which the parent maps the result on. With scale 2,
    // rotation 90 and position (1, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0),
    // then (1, 2, 0).
    Vec3 p = localPosition_ + RotateZ(Vec3::Scale(local, localScale_), localRotation_);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes TransformPoint in the opposite order: outermost parent first, then offset, rotation
    // and scale.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = RotateZ(p - localPosition_, -localRotation_);
    // An axis scaled to 0 cannot be inverted; mapping it to 0 avoids infinities.
    auto inv = [](float s) { return s != 0.0f ? 1.0f / s : 0.0f; };
    return {p.x * inv(localScale_.x), p.y * inv(localScale_.y), p.z * inv(localScale_.z)};
}

Vec3 Transform::TransformDirection(Vec3 local) const {
    return RotateZ(local, rotation());
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

float Transform::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float degrees) {
    localRotation_ = parent_ ? degrees - parent_->rotation() : degrees;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::right() const {
    return RotateZ(Vec3::right(), rotation());
}
Vec3 Transform::up() const {
    return RotateZ(Vec3::up(), rotation());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty and "." parts are skipped, so "A//B" finds the same as "A/B".
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->gameObject().name() == part) {
                next = c;
                // The first child with the name wins; a later one of the same name is not tried if
                // the rest of the path fails.
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

size_t Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index counts without this transform: in [A, B, C], moving A to 1 gives [B, A, C]. Larger
    // values mean last, which SetAsLastSibling relies on.
    index = std::min(index, s.size());
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->children_.size());
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    if (newParent && &newParent->gameObject().scene() != &gameObject().scene()) return;
    // World values must be read while the old parent is still linked.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one();
        // Nothing can be divided by a parent axis of scale 0, so the world value is taken over
        // unchanged.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // With no parent above it, only the object's own state can make it inactive.
    gameObject().UpdateActiveInHierarchy(newParent ? newParent->gameObject().activeInHierarchy()
                                                   : true);
}

}  // namespace mf
