// A scene's colliders and bodies: moves the bodies, bounces them, and reports trigger and
// collision contacts that begin or end. A contact needs one trigger (trigger contacts) or a
// Dynamic body against a solid collider (collisions); no body is needed for trigger contacts.
// O(n^2) over the colliders, no heap allocation per step once warm.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/Physics2D.h"
#include "engine/Vec2.h"

namespace mf {

class GameObject;
class Rigidbody2D;

class PhysicsWorld2D {
public:
    PhysicsWorld2D() = default;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    void Add(Rigidbody2D* b);
    void Remove(Rigidbody2D* b);

    // One step of game time dt: move bodies, bounce, dispatch contact callbacks.
    void Step(float dt);

    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const;
    void RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                    std::vector<RaycastHit2D>& out) const;
    Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask) const;
    void OverlapPointAll(Vec2 point, uint32_t layerMask, std::vector<Collider2D*>& out) const;
    void OverlapCircleAll(Vec2 c, float r, uint32_t layerMask, std::vector<Collider2D*>& out) const;

    size_t colliderCount() const { return colliders_.size() - holes_; }
    size_t contactCount() const { return contacts_.size(); }

private:
    struct Contact {
        uint64_t a;  // instance ids, a < b
        uint64_t b;
        bool trigger;
        bool operator<(const Contact& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Contact& o) const { return a == o.a && b == o.b; }
    };
    bool Usable(const Collider2D* c) const;
    void Compact();
    void MoveBodies(float dt);

    std::vector<Collider2D*> colliders_;  // creation order; nullptr = removed
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Contact> contacts_;  // sorted
    std::vector<Contact> next_;
    std::vector<Contact> scratch_;
    struct Proxy {  // one usable collider, gathered once per step
        Bounds2D bounds;
        Collider2D* collider;
        const GameObject* object;
        uint64_t id;
        int layer;
        bool trigger;
    };
    std::vector<Proxy> proxies_;
    size_t holes_ = 0;
    size_t bodyHoles_ = 0;
};

}  // namespace mf
