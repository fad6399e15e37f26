// Positions and directions of the battle (world units; z is the view axis and stays 0 on the
// field). Kept small and inline because every projectile and every target search uses it.
#pragma once

#include <cmath>

namespace mf {

struct BattleVec3 {
    float x = 0, y = 0, z = 0;

    constexpr BattleVec3() = default;
    constexpr BattleVec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    constexpr BattleVec3 operator+(BattleVec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr BattleVec3 operator-(BattleVec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr BattleVec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr BattleVec3& operator+=(BattleVec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const BattleVec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // The unit vector, or zero when the length is 1e-5 or less.
    BattleVec3 Normalized() const {
        float l = Length();
        return l > 1e-5f ? BattleVec3{x / l, y / l, z / l} : BattleVec3{};
    }
    // Turned about the view axis by deg degrees (counter-clockwise).
    BattleVec3 RotatedZ(float deg) const {
        float r = deg * 3.14159265358979f / 180.f;
        float c = std::cos(r), s = std::sin(r);
        return {x * c - y * s, x * s + y * c, z};
    }
    static float Distance(BattleVec3 a, BattleVec3 b) { return (a - b).Length(); }
    // Moves current toward target by at most maxDelta, never past it.
    static BattleVec3 MoveTowards(BattleVec3 current, BattleVec3 target, float maxDelta) {
        BattleVec3 d = target - current;
        float l = d.Length();
        if (l <= maxDelta || l == 0) return target;
        return current + d * (maxDelta / l);
    }
    static constexpr BattleVec3 Lerp(BattleVec3 a, BattleVec3 b, float t) {
        return a + (b - a) * t;
    }
    // Angle of (x, y) in degrees, as atan2.
    float AngleDeg() const { return std::atan2(y, x) * 180.f / 3.14159265358979f; }
};

}  // namespace mf
