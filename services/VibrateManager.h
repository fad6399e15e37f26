#pragma once

// Haptic feedback behind the player's vibration setting: it passes a request on to the device
// only while the setting is on. Init runs at start-up and whenever the setting changes. The
// device is the window's haptic device where one exists and NullVibration everywhere else.

#include "services/IVibration.h"

namespace mf {

class VibrateManager final : public IVibration {
public:
    explicit VibrateManager(IVibration& device) : device_(device) {}

    // On exactly when the store's counter `Vibrate` is 1.
    void Init(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    void Vibrate(Kind kind) override {
        if (enabled_) device_.Vibrate(kind);
    }
    void Haptic(Kind kind) { Vibrate(kind); }

private:
    IVibration& device_;
    bool enabled_ = false;
};

}  // namespace mf
