// What a collision callback receives: the other collider and where the contact is.
#pragma once

#include "engine/Vec2.h"

namespace mf {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct Collision2D {
    Collider2D* collider = nullptr;       // the other object's collider
    Collider2D* otherCollider = nullptr;  // this object's collider
    Rigidbody2D* rigidbody = nullptr;     // the other object's body, if any
    Vec2 normal{};                        // pointing away from the other collider
    Vec2 point{};
    Vec2 relativeVelocity{};
    GameObject& gameObject() const;  // the other object
};

}  // namespace mf
