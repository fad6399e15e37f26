// A 2D point and a 2x3 affine transform: how drawing code places authored shapes (position,
// rotation, scale, flip) before they reach the camera.
#pragma once

#include <cmath>

#include "engine/Vec2.h"

namespace mf {

// The drawing layer's point is the engine's 2D vector.
using Vec2f = Vec2;

// Maps p to (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine2 Rotate(float degrees) {
        float r = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translate * Rotate * Scale: the usual object placement.
    static Affine2 TRS(Vec2f pos, float degrees, Vec2f scale) {
        return Translate(pos.x, pos.y) * Rotate(degrees) * Scale(scale.x, scale.y);
    }

    constexpr Vec2f Apply(Vec2f p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // Length scale of the transform (for radii and widths).
    float UniformScale() const { return std::sqrt(std::fabs(a * d - b * c)); }

    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
};

}  // namespace mf
