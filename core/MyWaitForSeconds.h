#pragma once

// A wait that can be kept and restarted: it is over once `seconds` of game time have passed
// since it was made (or since Reset). Await it from a routine: `co_await wait;`.

#include <coroutine>

#include "engine/Routine.h"
#include "engine/Time.h"

namespace mf {

class MyWaitForSeconds {
public:
    explicit MyWaitForSeconds(double seconds) : seconds_(seconds), start_(Time::time()) {}

    void Reset() { start_ = Time::time(); }
    bool IsOver() const { return Time::time() - start_ >= seconds_; }

    bool await_ready() const { return IsOver(); }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendUntil(h, [this] { return IsOver(); });
    }
    void await_resume() const noexcept {}

private:
    double seconds_;
    double start_;
};

}  // namespace mf
