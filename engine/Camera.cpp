/*
 * Converts points between screen pixels, viewport fractions and world units, and finds the scene's
 * main camera. Screen conversions go by way of the viewport ones, which hold the view's size and
 * centre, and add only the pixel scaling and the vertical flip.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace mf {

float Camera::aspect() const {
    return aspectOverride > 0.0f ? aspectOverride : Screen::aspect();
}
int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

// With orthographicSize 5 and aspect 0.5 the view is 10 high and 5 wide, so viewport (1, 1) lies
// 2.5 right of and 5 above the centre.
Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Vec3 c = transform().position();
    float h = orthographicSize * 2.0f;
    float w = h * aspect();
    return {c.x + (v.x - 0.5f) * w, c.y + (v.y - 0.5f) * h, c.z + v.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 p) const {
    Vec3 c = transform().position();
    float h = orthographicSize * 2.0f;
    float w = h * aspect();
    return {(p.x - c.x) / w + 0.5f, (p.y - c.y) / h + 0.5f, p.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    float W = float(pixelWidth()), H = float(pixelHeight());
    // Pixel rows count downwards, so row 0 becomes viewport y = 1, the top edge.
    return ViewportToWorldPoint({s.x / W, 1.0f - s.y / H, s.z});
}

Vec3 Camera::WorldToScreenPoint(Vec3 p) const {
    Vec3 v = WorldToViewportPoint(p);
    float W = float(pixelWidth()), H = float(pixelHeight());
    return {v.x * W, (1.0f - v.y) * H, v.z};
}

Camera* Camera::main() {
    Scene* s = Scene::current();
    if (!s) return nullptr;
    for (GameObject* g : s->allObjects()) {
        // Objects that are destroyed or inactive are passed over, as is a tagged object without an
        // enabled camera; the search then goes on.
        if (!g || g->isDestroyed() || !g->activeInHierarchy() || !g->CompareTag("MainCamera"))
            continue;
        for (const auto& c : g->components()) {
            if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled()) return cam;
        }
    }
    return nullptr;
}

}  // namespace mf
