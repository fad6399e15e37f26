#pragma once

// Haptic feedback the game asks for (a merge, a buy, a blow). Devices: the window's rumble device
// where SDL finds one, the browser's navigator.vibrate, and NullVibration where there is none
// (headless runs, a desktop without a rumble device), on purpose.

namespace mf {

class IVibration {
public:
    enum class Kind { Light, Medium, Heavy };
    virtual ~IVibration() = default;
    virtual void Vibrate(Kind kind) = 0;
};

class NullVibration final : public IVibration {
public:
    void Vibrate(Kind) override {}
};

}  // namespace mf
