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
    // The time scale the game runs at while nothing pauses it (the battle speed the player
    // chose; 1 unless set). What pauses the game sets 0 and returns to this one.
    static float runScale() { return runScale_; }
    // Values below 1 or not finite are refused (logged) and read as 1.
    static void SetRunScale(float scale);
    // Real seconds one fixed step stands for. A step advances game time by kFixedStep at most:
    // above a time scale of 1 the step stands for less real time, so more steps run per real
    // second and a faster game keeps its fixed step; paused or at 1 it is kFixedStep.
    static double StepRealSeconds() {
        return timeScale_ > 1.0f ? kFixedStep / static_cast<double>(timeScale_) : kFixedStep;
    }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // One step of `realSeconds` real time (the Engine passes kFixedStep).
    static void Advance(double realSeconds = kFixedStep);
    // Back to frame 0, time 0, scale and run scale 1 (tests and a fresh process).
    static void Reset();

private:
    static inline double deltaTime_ = 0.0;
    static inline double unscaledDeltaTime_ = 0.0;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline uint64_t frameCount_ = 0;
    static inline float timeScale_ = 1.0f;
    static inline float runScale_ = 1.0f;
    static inline int targetFrameRate_ = 60;
};

}  // namespace mf
