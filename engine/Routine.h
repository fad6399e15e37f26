// A routine: a C++20 coroutine that spans frames. It awaits Wait(seconds) (game time, honours
// the time scale), WaitRealtime(seconds), NextFrame(), WaitUntil(predicate), or another Routine
// (run nested; the caller resumes when it ends). Start one with Component::StartRoutine.
//
//   Routine Blink(float pause) {           // parameters by value; never a capturing temporary
//   lambda
//       co_await Wait(pause);
//       co_await NextFrame();
//       co_await Flash(3);                 // nested routine
//   }
//
// A waiting routine never resumes in the frame in which it started waiting.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace mf {

namespace detail {
struct RoutineEntry;
// The scheduler entry whose routine is executing right now (nullptr outside routines).
RoutineEntry* CurrentRoutineEntry();
void SetLeaf(RoutineEntry* e, std::coroutine_handle<> leaf);
void SuspendNextFrame(std::coroutine_handle<> h);
void SuspendGameTime(std::coroutine_handle<> h, double seconds);
void SuspendRealTime(std::coroutine_handle<> h, double seconds);
void SuspendUntil(std::coroutine_handle<> h, std::function<bool()>&& pred);
}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
            child.promise().parent = parent;
            detail::SetLeaf(detail::CurrentRoutineEntry(), child);
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    // Runs the routine nested inside the awaiting one.
    Awaiter operator co_await() const& noexcept { return Awaiter{h_}; }

private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::SuspendNextFrame(h); }
    void await_resume() const noexcept {}
};

// Resume once `seconds` of game time (scaled by Time::timeScale) have passed; at least one frame.
struct Wait {
    explicit Wait(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::SuspendGameTime(h, seconds); }
    void await_resume() const noexcept {}
};

// Resume once `seconds` of real (unscaled) time have passed; runs while the time scale is 0.
struct WaitRealtime {
    explicit WaitRealtime(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::SuspendRealTime(h, seconds); }
    void await_resume() const noexcept {}
};

// Continue at once if the predicate holds, else check it once per frame (after Update).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(std::coroutine_handle<> h) { detail::SuspendUntil(h, std::move(pred)); }
    void await_resume() const noexcept {}
};

// The opposite: continue once the predicate stops holding.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const { return !pred(); }
    void await_suspend(std::coroutine_handle<> h) {
        detail::SuspendUntil(h, [p = std::move(pred)] { return !p(); });
    }
    void await_resume() const noexcept {}
};

}  // namespace mf
