#pragma once

// The rewarded-advertisement service as the game's purchases see it: one request with a
// placement code and success and failure callbacks. The null service grants every request at
// once, for tests that choose it. The game reaches its service through the game context. The
// advertising manager (pacing, interstitials, banners) builds on this.

#include <functional>
#include <memory>
#include <string_view>

#include "player/AdLocation.h"

namespace mf {

class IAdsService {
public:
    virtual ~IAdsService() = default;

    // onSuccess runs only when the video pays its reward; onFail when none can be shown or it
    // closed without a reward. Callers pay only from onSuccess.
    virtual void ShowVideoReward(AdLocation location, std::function<void()> onSuccess,
                                 std::function<void()> onFail) = 0;
    // A full-screen advertisement between screens at a placement ("boss_mode"); pays nothing.
    virtual void ShowInterstitial(std::string_view placement) = 0;
};

// Grants every request at once (or refuses every one, for tests of the failure path).
class NullAdsService : public IAdsService {
public:
    bool available = true;
    int requests = 0;
    int interstitials = 0;

    void ShowInterstitial(std::string_view) override { ++interstitials; }

    void ShowVideoReward(AdLocation, std::function<void()> onSuccess,
                         std::function<void()> onFail) override {
        ++requests;
        if (available) {
            if (onSuccess) onSuccess();
        } else if (onFail) {
            onFail();
        }
    }
};

}  // namespace mf
