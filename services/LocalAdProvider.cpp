/*
 * Plays one pretend advertisement at a time as a small state machine. Show fills showing_ and
 * keeps the callbacks; each Update then moves it on through loading, opening and the countdown to
 * the close, or straight to the failure. A request made while one is showing fails at once and
 * leaves the current one alone.
 */
#include "services/LocalAdProvider.h"

#include <utility>

namespace mf {

std::optional<AdMode> ParseAdMode(std::string_view text) {
    if (text == "ok") return AdMode::Ok;
    if (text == "fail") return AdMode::Fail;
    if (text == "nofill") return AdMode::NoFill;
    if (text == "slow") return AdMode::Slow;
    return std::nullopt;
}

const char* AdModeName(AdMode mode) {
    switch (mode) {
        case AdMode::Ok:
            return "ok";
        case AdMode::Fail:
            return "fail";
        case AdMode::NoFill:
            return "nofill";
        case AdMode::Slow:
            return "slow";
    }
    return "ok";
}

bool LocalAdProvider::IsAvailable(AdKind) const {
    return mode != AdMode::NoFill && !showing_;
}

void LocalAdProvider::Show(AdKind kind, std::string_view placement, AdCallbacks callbacks) {
    if (showing_ || mode == AdMode::NoFill) {
        if (callbacks.showFailed) callbacks.showFailed("no advertisement is ready");
        return;
    }
    callbacks_ = std::move(callbacks);
    Showing s;
    s.kind = kind;
    s.placement = std::string(placement);
    s.openIn = mode == AdMode::Slow ? slowDelay : 0.0;
    s.secondsLeft = kind == AdKind::Rewarded ? videoSeconds : interSeconds;
    showing_ = std::move(s);
    // Either case finishes in the loop below: a failure takes one Update, an empty countdown two,
    // the first to open and the second to close.
    failPending_ = mode == AdMode::Fail;
    // Nothing to wait for (a failure, or no countdown): the whole advertisement now.
    if (failPending_ || (showing_->openIn <= 0 && showing_->secondsLeft <= 0))
        while (showing_) Update(0);
}

bool LocalAdProvider::ShowBanner(bool shown) {
    banner_ = shown && mode != AdMode::NoFill && mode != AdMode::Fail;
    // Tells whether the request was met: hiding always is, showing only when the mode allows a
    // banner.
    return banner_ || !shown;
}

void LocalAdProvider::Update(double realSeconds) {
    if (!showing_) return;
    Showing& s = *showing_;
    if (failPending_) {
        // The callbacks are moved out and the state cleared before the call, so a callback may
        // start the next advertisement.
        AdCallbacks cb = std::move(callbacks_);
        showing_.reset();
        failPending_ = false;
        if (cb.showFailed) cb.showFailed("the local provider is set to fail");
        return;
    }
    if (s.openIn > 0) {
        s.openIn -= realSeconds;
        if (s.openIn > 0) return;
    }
    if (!s.opened) {
        s.opened = true;
        ++shownCount_;
        if (callbacks_.opened) callbacks_.opened();
        // The countdown starts with the next Update, so time left over from loading is not taken
        // off it.
        return;
    }
    s.secondsLeft -= realSeconds;
    if (s.secondsLeft > 0) return;
    // Read before the reset, because s refers into showing_.
    const bool rewarded = s.kind == AdKind::Rewarded;
    const bool late = mode == AdMode::Slow;
    AdCallbacks cb = std::move(callbacks_);
    callbacks_ = {};
    showing_.reset();
    if (rewarded && !late && cb.rewarded) cb.rewarded();
    if (cb.closed) cb.closed();
    if (rewarded && late && cb.rewarded) cb.rewarded();
}

}  // namespace mf
