#pragma once

// Haptic feedback the game asks for (a merge, a buy). Desktop builds have no haptics: the host
// picks NullVibration there on purpose.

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
