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

void Time::Advance(double realSeconds) {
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
    timeScale_ = 1.0f;
    targetFrameRate_ = 60;
}

}  // namespace mf
