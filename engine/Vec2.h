// A 2D vector of floats: screen points, physics positions, velocities.
#pragma once

#include <cmath>

namespace mf {

// The operators work on both components and give a new vector, while the compound ones change this
// vector and return it so calls can be chained. Lengths build on magnitude: Distance takes the
// magnitude of a difference, and normalized divides by it. A default vector is zero.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison of both floats, with no tolerance: results that differ by rounding alone
    // are unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, for comparing lengths: test it against the squared limit, as (3, 4)
    // gives 25 for a length of 5.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // The unit vector, or zero when the vector is shorter than 1e-5.
    Vec2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    // t is not clamped: from 0 to 10, t = 0.5 gives 5 and t = 1.5 gives 15, past b.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static constexpr Vec2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 one() { return {1.0f, 1.0f}; }
    static constexpr Vec2 up() { return {0.0f, 1.0f}; }
    static constexpr Vec2 right() { return {1.0f, 0.0f}; }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

}  // namespace mf
