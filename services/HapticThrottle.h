#pragma once

// Keeps the battle's hit feedback to a few buzzes a second, however many hits land at once: a
// boss's blows and a card skill striking a whole formation would otherwise shake the phone
// without a pause. A request passes when at least `gap` seconds have gone by since the last one
// that passed; a clock that runs backwards (one started again) starts over.

namespace mf {

class HapticThrottle {
public:
    static constexpr double kGap = 0.3;

    explicit HapticThrottle(double gap = kGap) : gap_(gap) {}

    // True when a request at `now` (seconds) may reach the device; counts it then.
    bool Allow(double now);

private:
    double gap_;
    double last_ = 0;
    bool any_ = false;
};

}  // namespace mf
