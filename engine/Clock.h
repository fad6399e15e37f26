// The wall clock and the application's pause / resume / focus notifications. Game logic reads
// the time of day only through this (SystemClock in the app, ManualClock in tests).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace mf {

enum class AppEvent { Pause, Resume, FocusLost, FocusGained, Quit };

class Clock {
public:
    using Listener = std::function<void(AppEvent)>;

    virtual ~Clock() = default;
    // Milliseconds since the Unix epoch, UTC.
    virtual int64_t NowMs() const = 0;
    int64_t Now() const { return NowMs() / 1000; }  // seconds since the epoch
    // The local time zone's offset from UTC in seconds (0 unless the clock says otherwise).
    virtual int32_t UtcOffsetSeconds() const { return 0; }

    // Returns a token for Unsubscribe. Listeners run in subscription order.
    int Subscribe(Listener listener);
    void Unsubscribe(int token);
    // Tells every listener (the backend calls it; tests too).
    void Notify(AppEvent event);
    bool paused() const { return paused_; }

    // The clock the game uses (a SystemClock until Install is called).
    static Clock& main();
    static void Install(Clock* clock);

private:
    struct Entry {
        int token;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextToken_ = 1;
    bool paused_ = false;
};

}  // namespace mf
