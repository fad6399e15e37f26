#pragma once

// The browser's vibration motor: each kind of buzz is a short pattern (milliseconds on, off,
// on) handed to the page, which passes it to navigator.vibrate where the browser has one (a
// phone's) and drops it elsewhere. Outside the browser build it does nothing.

#include <array>

#include "services/IVibration.h"

namespace mf {

class WebVibration final : public IVibration {
public:
    // Up to three steps: on, off, on (a 0 ends the pattern early).
    using Pattern = std::array<int, 3>;
    static Pattern PatternOf(Kind kind);

    void Vibrate(Kind kind) override;
};

}  // namespace mf
