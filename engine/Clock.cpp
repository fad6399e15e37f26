/*
 * Keeps the listeners for application events and the pointer to the clock in use. Subscribe() and
 * Unsubscribe() edit the list by token, and Notify() walks a copy of it.
 */
#include "engine/Clock.h"

#include <algorithm>

#include "engine/SystemClock.h"

namespace mf {

namespace {
Clock* g_main = nullptr;
}

int Clock::Subscribe(Listener listener) {
    int token = nextToken_++;
    listeners_.push_back({token, std::move(listener)});
    return token;
}

void Clock::Unsubscribe(int token) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Entry& e) { return e.token == token; }),
                     listeners_.end());
}

void Clock::Notify(AppEvent event) {
    // Updated before the listeners run, so paused() already gives the new state inside them.
    if (event == AppEvent::Pause) paused_ = true;
    if (event == AppEvent::Resume) paused_ = false;
    // A copy: listeners may subscribe or unsubscribe while being told.
    std::vector<Entry> copy = listeners_;
    for (const Entry& e : copy) {
        // A listener removed earlier in this round is skipped; one added during it is first told
        // of the next event.
        bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                 [&](const Entry& x) { return x.token == e.token; });
        if (still && e.listener) e.listener(event);
    }
}

Clock& Clock::main() {
    static SystemClock system;
    return g_main ? *g_main : system;
}

// The pointer is not owned, so the clock must outlive its use here; nullptr brings back the system
// clock.
void Clock::Install(Clock* clock) {
    g_main = clock;
}

}  // namespace mf
