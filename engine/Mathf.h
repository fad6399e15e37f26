// Small float helpers the game's arithmetic leans on (clamps, lerps, rounding half to even).
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mf {

// Stateless helpers, with angles in degrees. The clamps need lo <= hi, as std::clamp does.
struct Mathf {
    static constexpr float PI = std::numbers::pi_v<float>;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.17549435e-38f;

    static constexpr float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
    static constexpr int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
    static constexpr float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends return 0 instead of dividing by zero. A reversed range works too: a = 20, b = 10,
    // v = 15 gives -5 / -10 = 0.5.
    static constexpr float InverseLerp(float a, float b, float v) {
        return a == b ? 0.0f : Clamp01((v - a) / (b - a));
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Landing exactly on the target once it is within maxDelta stops the value from stepping
        // back and forth across it.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    // Shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // fmod keeps the sign of the difference and leaves it within (-360, 360), so one
        // correction is enough. From 350 to 10 the difference is -340, which becomes 20.
        float d = std::fmod(target - current, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d <= -180.0f) d += 360.0f;
        return d;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float d = DeltaAngle(current, target);
        // The result is not wrapped: from 350 towards 10 with maxDelta 30 it is 370, the same
        // direction as 10.
        if (std::fabs(d) <= maxDelta) return current + d;
        return current + (d > 0 ? maxDelta : -maxDelta);
    }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger magnitude, about 0.001 at 1000; the Epsilon term
        // keeps it above zero when both values are near zero.
        return std::fabs(b - a) <
               std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // Rounding to the nearest integer with ties to even (2.5 -> 2, 3.5 -> 4).
    static float Round(float v) { return std::nearbyint(v); }
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    // floor comes before the cast because a cast alone truncates towards zero: -1.5 must give -2,
    // not -1.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
};

}  // namespace mf
