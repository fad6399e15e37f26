// Game and real time of the fixed 1/60 s step. Game time (time, deltaTime) honours the time
// scale; real time (unscaledTime, unscaledDeltaTime) does not. Advanced once per step by the
// Engine; process-wide, so it runs on across scene loads.
#pragma once

#include <cstdint>

namespace mf {

class Time {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;

    static float deltaTime() { return static_cast<float>(deltaTime_); }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
    static float fixedDeltaTime() { return static_cast<float>(kFixedStep); }
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
    static uint64_t frameCount() { return frameCount_; }

    static float timeScale() { return timeScale_; }
    // Negative or non-finite values are refused (logged) and read as 0.
    static void SetTimeScale(float scale);
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // One step of `realSeconds` real time (the Engine passes kFixedStep).
    static void Advance(double realSeconds = kFixedStep);
    // Back to frame 0, time 0, scale 1 (tests and a fresh process).
    static void Reset();

private:
    static inline double deltaTime_ = 0.0;
    static inline double unscaledDeltaTime_ = 0.0;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline uint64_t frameCount_ = 0;
    static inline float timeScale_ = 1.0f;
    static inline int targetFrameRate_ = 60;
};

}  // namespace mf
