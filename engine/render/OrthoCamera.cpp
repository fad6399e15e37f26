/*
 * Converts between world units and viewport pixels through two inverse mappings that must change
 * together.
 */
#include "engine/render/OrthoCamera.h"

namespace mf {

Affine2 OrthoCamera::WorldToPixel(PixelRect vp) const {
    float s = float(vp.h) / (2.0f * halfHeight);
    float ox = float(vp.x) + float(vp.w) * 0.5f, oy = float(vp.y) + float(vp.h) * 0.5f;
    // With the default camera and a 540x960 viewport, s is 60 and the centre lands on (270, 480).
    return {s, 0, 0, -s, ox - center.x * s, oy + center.y * s};
}

Vec2f OrthoCamera::PixelToWorld(Vec2f p, PixelRect vp) const {
    float s = float(vp.h) / (2.0f * halfHeight);
    float ox = float(vp.x) + float(vp.w) * 0.5f, oy = float(vp.y) + float(vp.h) * 0.5f;
    return {center.x + (p.x - ox) / s, center.y - (p.y - oy) / s};
}

}  // namespace mf
