#pragma once

// The window's haptic device (a rumble-capable game controller or phone motor that SDL finds).
// Where there is none, available() is false and the host picks NullVibration instead.

#include "services/IVibration.h"

struct _SDL_Haptic;

namespace mf {

class SdlHaptic final : public IVibration {
public:
    SdlHaptic();
    ~SdlHaptic() override;
    SdlHaptic(const SdlHaptic&) = delete;
    SdlHaptic& operator=(const SdlHaptic&) = delete;

    bool available() const { return haptic_ != nullptr; }
    void Vibrate(Kind kind) override;

private:
    _SDL_Haptic* haptic_ = nullptr;
    bool initialised_ = false;
};

}  // namespace mf
