#pragma once

// Waits while a condition holds, but no longer than `delay` seconds of game time after it was
// made: `co_await WaitForSecondsWhile([&] { return busy; }, 3.0);`.

#include <coroutine>
#include <functional>
#include <utility>

#include "engine/Routine.h"
#include "engine/Time.h"

namespace mf {

class WaitForSecondsWhile {
public:
    WaitForSecondsWhile(std::function<bool()> predicate, double delay)
        : predicate_(std::move(predicate)), delay_(delay), start_(Time::time()) {}

    bool IsOver() const { return !predicate_() || Time::time() - start_ >= delay_; }

    bool await_ready() const { return IsOver(); }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendUntil(h, [this] { return IsOver(); });
    }
    void await_resume() const noexcept {}

private:
    std::function<bool()> predicate_;
    double delay_;
    double start_;
};

}  // namespace mf
