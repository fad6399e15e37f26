// A moving body: each physics step a Dynamic or Kinematic body moves by velocity * deltaTime
// (game time). A Dynamic body with a solid collider bounces (velocity reflected, times
// bounciness) off solid colliders whose object has `bounceTag` (any solid collider when the tag
// is empty), and both sides get OnCollisionEnter2D.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace mf {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    Vec2 velocity{};
    float mass = 1.0f;
    float drag = 0.0f;          // velocity loss per second, as a fraction
    float gravityScale = 0.0f;  // times Physics2D::gravity
    float bounciness = 1.0f;
    std::string bounceTag;
    bool simulated = true;

    // Force: velocity += force / mass * fixed step; Impulse: velocity += force / mass.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void MovePosition(Vec2 position);
    Vec2 position() const;

private:
    friend class PhysicsWorld2D;
    uint32_t worldIndex_ = UINT32_MAX;
};

}  // namespace mf
