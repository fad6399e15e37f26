#pragma once

// The game's single gate to advertising: rewarded videos that pay for benefits, interstitials
// under a level gate and a cooldown, the bottom banner, and app-open advertisements at start and
// on returning to the game. One full-screen request is pending at a time (a second is refused
// at once), and each request is settled exactly once, whatever order and however often the
// network calls back: a reward pays once, a close without a reward fails once, and a close
// that comes just before a late reward waits a moment for it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/IAdProvider.h"
#include "services/IAdsService.h"

namespace mf {

class AnalyticsManager;
class IAdsHost;
class RemoteConfig;

class AdsManager final : public IAdsService {
public:
    // `cheatsAllowed`: a developer build, where the counter `cheatAds` skips rewarded videos.
    AdsManager(IAdProvider& provider, RemoteConfig& remote, AnalyticsManager& analytics,
               IAdsHost& host, bool cheatsAllowed);

    // Once, after the consent question: the consent goes to the network, the banner loads.
    void Init(bool consent);
    bool initialized() const { return initialized_; }

    void ShowVideoReward(AdLocation location, std::function<void()> onSuccess,
                         std::function<void()> onFail) override;
    // True when an interstitial starts; otherwise `onFail` runs at once.
    bool TryToShowInterstitial(std::string_view placement, std::function<void()> onSuccess = {},
                               std::function<void()> onFail = {});
    void ShowInterstitial(std::string_view placement) override { TryToShowInterstitial(placement); }
    void ShowBanner();
    // The start-up chance and returns to the game: an app-open advertisement when the level
    // allows it and one is ready.
    void ShowAppOpenIfAvailable();
    bool closedSplashAOA() const { return closedSplashAOA_; }

    void PauseGame();
    void ResumeGame();
    void OnApplicationPause(bool paused);
    // The active scene changed: a pending request keeps running but pays nothing any more.
    void OnSceneChanged();
    // Once per frame with real seconds: the network, the remote pacing values, retries.
    void Update(double realSeconds);

    float interCooldown = 30;
    int interFromLevel = 3;
    double lastTimeShowAds = 0;
    bool isPause = false;

    bool pending() const { return request_.has_value(); }
    // Seconds of game time until the cooldown allows the next interstitial (0 when it does).
    double SecondsUntilInterstitial() const;
    const std::string& lastResult() const { return lastResult_; }
    nlohmann::json Status() const;

    // A closed video waits this long (real seconds) for a late reward before it fails.
    static constexpr double kRewardGrace = 1.0;
    static constexpr double kBannerRetry = 3.0;
    static constexpr double kAppOpenAfterAds = 3.0;

private:
    struct Request {
        int id = 0;
        AdKind kind = AdKind::Rewarded;
        AdLocation location = AdLocation::None;
        std::string placement;
        std::function<void()> onSuccess, onFail;
        bool settled = false, closed = false;
        double graceLeft = -1;
    };

    AdCallbacks CallbacksFor(int id);
    Request* Current(int id);
    void Settle(Request& r, bool success, std::string result);
    void Finish(int id);
    void Refuse(std::string_view what, std::function<void()>& onFail);

    IAdProvider& provider_;
    RemoteConfig& remote_;
    AnalyticsManager& analytics_;
    IAdsHost& host_;
    bool cheatsAllowed_;
    bool initialized_ = false;
    bool remoteApplied_ = false;
    bool bannerWanted_ = false, bannerShown_ = false;
    double bannerRetry_ = -1;
    bool closedSplashAOA_ = false;
    std::optional<Request> request_;
    int nextId_ = 1;
    std::string lastResult_ = "none";
    int rewardsPaid_ = 0, interstitialsShown_ = 0, appOpensShown_ = 0;
};

}  // namespace mf
