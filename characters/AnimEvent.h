// The relay animation clips call when a thrower lets go and reloads: a clip's "throw" and
// "refill" events fire OnThrow and OnRefill, which the templates listen to.
#pragma once

#include "core/Event.h"

namespace mf {

class AnimEvent {
public:
    Event<> OnThrow;
    Event<> OnRefill;

    void Throw() { OnThrow.Invoke(); }
    void Refill() { OnRefill.Invoke(); }
};

}  // namespace mf
