/*
 * Lets one request through per gap; refused ones never extend the wait.
 */
#include "services/HapticThrottle.h"

namespace mf {

bool HapticThrottle::Allow(double now) {
    if (any_ && now >= last_ && now - last_ < gap_) return false;
    any_ = true;
    last_ = now;
    return true;
}

}  // namespace mf
