// Base of the 2D colliders: an axis-aligned area on the object (rotation is ignored), solid or
// a trigger. Registered with its scene's physics world while its object is active.
#pragma once

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace mf {

class Rigidbody2D;

struct Bounds2D {
    Vec2 min;
    Vec2 max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool Overlaps(const Bounds2D& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y;
    }
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset{};

    // World-space area.
    virtual Bounds2D bounds() const = 0;
    bool OverlapPoint(Vec2 worldPoint) const { return bounds().Contains(worldPoint); }
    // The body on this object or its nearest parent, if any.
    Rigidbody2D* attachedRigidbody() const;

private:
    friend class PhysicsWorld2D;
    uint32_t worldIndex_ = UINT32_MAX;
};

}  // namespace mf
