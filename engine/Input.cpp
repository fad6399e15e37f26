/*
 * Queues pointer events as they are fed and replays them in order at each BeginFrame, turning them
 * into the pressed, held and released state.
 */
#include "engine/Input.h"

namespace mf {

void Input::FeedPress(Vec2 pos) {
    queue_.push_back({Kind::Press, pos});
}
void Input::FeedMove(Vec2 pos) {
    queue_.push_back({Kind::Move, pos});
}
void Input::FeedRelease(Vec2 pos) {
    queue_.push_back({Kind::Release, pos});
}

void Input::BeginFrame() {
    down_ = false;
    up_ = false;
    size_t used = 0;
    for (; used < queue_.size(); ++used) {
        const Event& e = queue_[used];
        if (e.kind == Kind::Move) {
            position_ = e.pos;
            continue;
        }
        bool press = e.kind == Kind::Press;
        if (press == held_) {  // a press while held or a release while up: just a move
            position_ = e.pos;
            continue;
        }
        // The second transition stays queued with everything after it. A press and release fed
        // together give down_ in this step and up_ in the next.
        if (down_ || up_) break;  // one transition per step
        position_ = e.pos;
        held_ = press;
        (press ? down_ : up_) = true;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(used));
}

void Input::Reset() {
    queue_.clear();
    position_ = {};
    down_ = held_ = up_ = false;
}

}  // namespace mf
