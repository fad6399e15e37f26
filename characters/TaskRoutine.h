// A task body that the battle steps once per frame. Each `co_yield Frame{}` hands control back
// until the next frame; `co_await` on another TaskRoutine runs it as a nested wait, resumed from
// the same frame slot, and the parent goes on in the very frame the child ends. Dropping the
// handle stops the body (its frame and every nested child are destroyed).
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace mf {

class TaskRoutine {
public:
    struct Frame {};
    struct promise_type {
        std::coroutine_handle<promise_type> child;
        TaskRoutine get_return_object() {
            return TaskRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Frame) noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }
        ~promise_type() {
            if (child) child.destroy();
        }
    };

    TaskRoutine() = default;
    explicit TaskRoutine(std::coroutine_handle<promise_type> h) : h_(h) {}
    TaskRoutine(TaskRoutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    TaskRoutine& operator=(TaskRoutine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    TaskRoutine(const TaskRoutine&) = delete;
    TaskRoutine& operator=(const TaskRoutine&) = delete;
    ~TaskRoutine() { Reset(); }

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.done(); }
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

    // Runs the body up to its next yield. Returns true while the body is still running.
    bool Resume() { return h_ && Step(h_); }

    // Awaiting a routine runs it at once; the parent suspends only if the child yielded.
    struct Awaiter {
        std::coroutine_handle<promise_type> child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(std::coroutine_handle<promise_type> parent) {
            if (!Step(child)) {
                child.destroy();
                return false;
            }
            parent.promise().child = child;
            return true;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{std::exchange(h_, {})}; }

private:
    static bool Step(std::coroutine_handle<promise_type> h) {
        auto& p = h.promise();
        if (p.child) {
            if (Step(p.child)) return true;
            p.child.destroy();
            p.child = {};
        }
        if (!h.done()) h.resume();
        return !h.done();
    }

    std::coroutine_handle<promise_type> h_;
};

}  // namespace mf
