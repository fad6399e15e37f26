/*
 * Implements the small physics components on top of the object's transform: collider areas, the
 * body lookup, and a body's velocity and position changes.
 */
#include "engine/Collider2D.h"

#include "engine/BoxCollider2D.h"
#include "engine/Collision2D.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody2D.h"

namespace mf {

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody2D>();
}

Bounds2D BoxCollider2D::bounds() const {
    const Transform& t = transform();
    Vec3 p = t.position();
    Vec3 s = t.lossyScale();
    // Size uses the absolute scale so min stays below max, while the offset keeps the sign and is
    // mirrored. At scale -2, offset 1 moves the centre by -2.
    float sx = s.x < 0 ? -s.x : s.x, sy = s.y < 0 ? -s.y : s.y;
    Vec2 c{p.x + offset.x * s.x, p.y + offset.y * s.y};
    Vec2 half{size.x * sx * 0.5f, size.y * sy * 0.5f};
    return {c - half, c + half};
}

GameObject& Collision2D::gameObject() const {
    return collider->gameObject();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // A mass of zero or less counts as 1, which avoids dividing by zero.
    float m = mass > 0.0f ? mass : 1.0f;
    // An impulse changes velocity at once; other modes apply one step of 1/60 second, so force 60
    // on mass 2 adds 0.5.
    if (mode == ForceMode2D::Impulse)
        velocity += force / m;
    else
        velocity += force / m * static_cast<float>(1.0 / 60.0);
}

void Rigidbody2D::MovePosition(Vec2 p) {
    Vec3 cur = transform().position();
    transform().SetPosition({p.x, p.y, cur.z});
}

Vec2 Rigidbody2D::position() const {
    return transform().position().xy();
}

}  // namespace mf
