/*
 * Keeps the process-wide game and real clocks: Advance moves both by one step, with the time scale
 * in force applied to game time only.
 */
#include "engine/Time.h"

#include <cmath>

#include "engine/Log.h"

namespace mf {

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Warn("time scale {} refused, using 0", scale);
        scale = 0.0f;
    }
    timeScale_ = scale;
}

void Time::SetRunScale(float scale) {
    if (!std::isfinite(scale) || scale < 1.0f) {
        Log::Warn("run scale {} refused, using 1", scale);
        scale = 1.0f;
    }
    runScale_ = scale;
}

void Time::Advance(double realSeconds) {
    // Negated so that NaN, like a negative step, becomes 0 and cannot spoil the running totals;
    // the frame still counts.
    if (!(realSeconds >= 0.0)) realSeconds = 0.0;
    ++frameCount_;
    unscaledDeltaTime_ = realSeconds;
    unscaledTime_ += realSeconds;
    deltaTime_ = realSeconds * static_cast<double>(timeScale_);
    time_ += deltaTime_;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = time_ = unscaledTime_ = 0.0;
    frameCount_ = 0;
    timeScale_ = runScale_ = 1.0f;
    targetFrameRate_ = 60;
}

}  // namespace mf
