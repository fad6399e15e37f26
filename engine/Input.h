// The primary pointer (mouse or first finger): pressed, held and released this frame and its
// screen position in pixels (origin top-left, y down). A backend or a script feeds events;
// Engine applies them at the start of each step, one press or release per step, so a press
// and release fed together still give one frame with the button down.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace mf {

class Input {
public:
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && down_; }
    static bool GetMouseButton(int button = 0) { return button == 0 && held_; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && up_; }
    static Vec3 mousePosition() { return {position_.x, position_.y, 0.0f}; }
    static Vec2 pointerPosition() { return position_; }
    static bool touchSupported() { return false; }

    // Queue pointer events (screen pixels).
    static void FeedPress(Vec2 pos);
    static void FeedMove(Vec2 pos);
    static void FeedRelease(Vec2 pos);
    static bool hasPendingEvents() { return !queue_.empty(); }

    // Start of a step: clears the per-frame flags and applies queued events up to the first
    // press or release.
    static void BeginFrame();
    static void Reset();

private:
    enum class Kind : uint8_t { Press, Move, Release };
    struct Event {
        Kind kind;
        Vec2 pos;
    };
    static inline std::vector<Event> queue_;
    static inline Vec2 position_{};
    static inline bool down_ = false;
    static inline bool held_ = false;
    static inline bool up_ = false;
};

}  // namespace mf
