// A 3D vector of floats: transform positions and scales (z orders depth, the game is 2D).
#pragma once

#include <cmath>

#include "engine/Vec2.h"

namespace mf {

// The operators work on all three components, so z takes part in sums, lengths and distances just
// as x and y do. A Vec2 turns into a Vec3 without a cast, with z = 0, while the way back has to be
// asked for. MoveTowards, Distance and normalized all rest on magnitude.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like the engine's

    // Explicit because the conversion loses z; xy() does the same by name.
    constexpr explicit operator Vec2() const { return {x, y}; }
    constexpr Vec2 xy() const { return {x, y}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // The unit vector, or zero when the vector is shorter than 1e-5.
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: swapping a and b flips the sign. Cross(right(), up()) works out as (0, 0, 1 *
    // 1 - 0 * 0), which is forward().
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // One step of at most maxDelta along the straight line to target: from (0, 0, 0) to (10, 0, 0)
    // with 3 the calls give x = 3, 6, 9 and then 10.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float m = d.magnitude();
        // Returning target itself makes the last step land exactly, so callers can compare with
        // ==. The test for zero matters when maxDelta is negative, where the division below would
        // otherwise be by zero.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static constexpr Vec3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 forward() { return {0.0f, 0.0f, 1.0f}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

}  // namespace mf
