/*
 * Forwards the static 2D queries to the current scene's physics world and holds the table of layer
 * pairs that ignore each other. With no current scene, queries return an empty result. The table
 * is shared by all scenes, and the world reads it while bouncing bodies and collecting contacts.
 */
#include "engine/Physics2D.h"

#include <array>

#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/PhysicsWorld2D.h"
#include "engine/Scene.h"

namespace mf {

namespace {
// Row a has bit b set when layers a and b ignore each other. It starts zeroed, so every pair may
// touch.
std::array<uint32_t, 32>& IgnoreMatrix() {
    static std::array<uint32_t, 32> m{};
    return m;
}
}  // namespace

Transform* RaycastHit2D::transform() const {
    return collider ? &collider->transform() : nullptr;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    Scene* s = Scene::current();
    return s ? s->physics().Raycast(origin, direction, distance, mask) : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t mask) {
    std::vector<RaycastHit2D> out;
    if (Scene* s = Scene::current())
        s->physics().RaycastAll(origin, direction, distance, mask, out);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t mask) {
    Scene* s = Scene::current();
    return s ? s->physics().OverlapPoint(point, mask) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t mask) {
    std::vector<Collider2D*> out;
    if (Scene* s = Scene::current()) s->physics().OverlapPointAll(point, mask, out);
    return out;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t mask) {
    std::vector<Collider2D*> out;
    if (Scene* s = Scene::current()) s->physics().OverlapCircleAll(center, radius, mask, out);
    return out;
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Layers outside 0 to 31 would index past the table and make the shifts undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& m = IgnoreMatrix();
    if (ignore) {
        // Both rows are written to keep the table symmetric, so a lookup needs only one. Ignoring
        // 3 and 5 sets bit 5 in row 3 and bit 3 in row 5.
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (IgnoreMatrix()[a] >> b) & 1u;
}

}  // namespace mf
