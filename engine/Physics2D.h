// 2D queries and physics settings. The queries act on the current scene (Scene::current()):
// a ray or point test against a layer mask, over every enabled collider of an active object,
// triggers included. A ray that starts inside a collider hits it at distance 0; a zero
// direction makes the ray a point test at its origin.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Vec2.h"

namespace mf {

class Collider2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

class Physics2D {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest hit (earliest made collider on ties), or an empty hit.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity,
                                uint32_t layerMask = DefaultRaycastLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = Infinity,
                                                uint32_t layerMask = DefaultRaycastLayers);
    // The earliest made collider containing the point, or nullptr.
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point,
                                                    uint32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     uint32_t layerMask = DefaultRaycastLayers);

    // Layer pairs that never touch (contacts and bounces; queries are not affected).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static inline Vec2 gravity{0.0f, 0.0f};
    static inline bool queriesHitTriggers = true;
};

}  // namespace mf
