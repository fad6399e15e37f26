/*
 * Runs one full-screen advertisement at a time, with its state kept in `request_`. A show call
 * stores the request under a new id and gives the provider callbacks that carry only that id; each
 * one looks the request up again and does nothing when it is gone. Settle delivers the outcome,
 * and Finish frees the slot once the request is both settled and closed. Update must keep running,
 * because it ends the wait for a late reward, retries the banner and takes over the remote pacing
 * values.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "services/AnalyticsManager.h"
#include "services/IAdsHost.h"
#include "services/RemoteConfig.h"

namespace mf {

namespace {
const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::AppOpen:
            return "appOpen";
        case AdKind::Banner:
            return "banner";
    }
    return "?";
}
}  // namespace

AdsManager::AdsManager(IAdProvider& provider, RemoteConfig& remote, AnalyticsManager& analytics,
                       IAdsHost& host, bool cheatsAllowed)
    : provider_(provider),
      remote_(remote),
      analytics_(analytics),
      host_(host),
      cheatsAllowed_(cheatsAllowed) {}

void AdsManager::Init(bool consent) {
    if (initialized_) return;
    initialized_ = true;
    provider_.SetConsent(consent);
    Log::Info("[Ads] start (consent {})", consent);
}

// Ids count upwards, so a late callback of a finished request gets null here instead of touching
// the request that followed it.
AdsManager::Request* AdsManager::Current(int id) {
    return request_ && request_->id == id ? &*request_ : nullptr;
}

void AdsManager::Refuse(std::string_view what, std::function<void()>& onFail) {
    lastResult_ = std::string(what);
    if (onFail) onFail();
}

// `settled` is set before any outside code runs, so a repeated or nested callback returns at the
// top and pays nothing. The slot is still taken while `run` executes, because Finish comes after
// Settle: a new request made inside the callback finds it busy.
void AdsManager::Settle(Request& r, bool success, std::string result) {
    if (r.settled) return;
    r.settled = true;
    lastResult_ = std::move(result);
    auto run = success ? std::move(r.onSuccess) : std::move(r.onFail);
    r.onSuccess = nullptr;
    r.onFail = nullptr;
    if (success && r.kind == AdKind::Rewarded) {
        ++rewardsPaid_;
        analytics_.rewarded_video_show(host_.PlayingLevel(), r.location);
        host_.PlaySound("Rewarded");
    }
    if (run) run();
}

// Needs both flags, because reward and close can come in either order. Reward first leaves the
// request waiting for its close; close first leaves it waiting for the reward or the end of the
// grace time.
void AdsManager::Finish(int id) {
    Request* r = Current(id);
    if (r && r->settled && r->closed) request_.reset();
}

AdCallbacks AdsManager::CallbacksFor(int id) {
    AdCallbacks cb;
    cb.opened = [this, id] {
        Request* r = Current(id);
        if (!r) return;
        Log::Info("[{}] opened {}", KindName(r->kind), r->placement);
        // The pacing counts the manager's own advertisements, not the app-open one.
        if (r->kind != AdKind::AppOpen) lastTimeShowAds = host_.GameTime();
        PauseGame();
        // What the network reports of the impression (nothing is earned locally).
        AnalyticsManager::Params impression;
        impression["ad_platform"] = "local";
        impression["ad_source"] = "local";
        impression["ad_unit_name"] = KindName(r->kind);
        impression["currency"] = "USD";
        impression["value"] = 0.0;
        impression["placement"] = r->placement;
        impression["country_code"] = "";
        impression["ad_format"] = KindName(r->kind);
        analytics_.ad_impression(impression);
        if (r->kind == AdKind::Interstitial) {
            ++interstitialsShown_;
            analytics_.Interstitial_show(host_.PlayingLevel(), r->placement);
        } else if (r->kind == AdKind::AppOpen) {
            ++appOpensShown_;
        }
    };
    // A reward does not close the request: if the video is still open, the slot stays taken until
    // the closed callback. After an earlier close, Finish frees it here.
    cb.rewarded = [this, id] {
        Request* r = Current(id);
        if (!r || r->kind != AdKind::Rewarded) return;
        Log::Info("[Video] rewarded {}", r->placement);
        lastTimeShowAds = host_.GameTime();
        Settle(*r, true, "rewarded");
        Finish(id);
    };
    cb.closed = [this, id] {
        Request* r = Current(id);
        if (!r || r->closed) return;
        Log::Info("[{}] closed {}", KindName(r->kind), r->placement);
        r->closed = true;
        if (r->kind != AdKind::AppOpen) lastTimeShowAds = host_.GameTime();
        // The game resumes before Settle, so the caller's callback no longer runs under the
        // advertisement's pause.
        ResumeGame();
        if (r->kind == AdKind::Rewarded) {
            // A reward may still be on its way; Update fails the request when it does not come.
            if (!r->settled) r->graceLeft = kRewardGrace;
        } else {
            if (r->kind == AdKind::AppOpen) closedSplashAOA_ = true;
            // For the other kinds the close itself is the success, as there is no reward to wait
            // for.
            Settle(*r, true, "closed");
        }
        Finish(id);
    };
    cb.showFailed = [this, id](const std::string& error) {
        Request* r = Current(id);
        if (!r || r->closed) return;
        Log::Warn("[{}] show failed: {}", KindName(r->kind), error);
        // Marked closed here so that Finish can free the slot without a separate close. ResumeGame
        // does nothing when the failure came before the game was paused.
        r->closed = true;
        if (r->kind != AdKind::AppOpen) lastTimeShowAds = host_.GameTime();
        if (r->kind == AdKind::AppOpen) closedSplashAOA_ = true;
        ResumeGame();
        Settle(*r, false, "failed");
        Finish(id);
    };
    return cb;
}

void AdsManager::ShowVideoReward(AdLocation location, std::function<void()> onSuccess,
                                 std::function<void()> onFail) {
    // The skip leaves the request slot, the reward count and the analytics alone, so it works even
    // while another advertisement is pending.
    if (cheatsAllowed_ && host_.CheatAds() > 0) {
        lastResult_ = "skipped";
        if (onSuccess) onSuccess();
        return;
    }
    if (request_) {
        Log::Warn("[Video] {} refused: another advertisement is pending", AdLocationName(location));
        return Refuse("busy", onFail);
    }
    if (!provider_.IsAvailable(AdKind::Rewarded)) {
        Log::Info("[Video] nothing to show for {}", AdLocationName(location));
        return Refuse("nofill", onFail);
    }
    Request r;
    r.id = nextId_++;
    r.kind = AdKind::Rewarded;
    r.location = location;
    r.placement = AdLocationName(location);
    r.onSuccess = std::move(onSuccess);
    r.onFail = std::move(onFail);
    const int id = r.id;
    // Must be stored before Show: the provider may call back inside that call, and the callbacks
    // find the request only through `request_`.
    request_ = std::move(r);
    provider_.Show(AdKind::Rewarded, request_->placement, CallbacksFor(id));
}

bool AdsManager::TryToShowInterstitial(std::string_view placement, std::function<void()> onSuccess,
                                       std::function<void()> onFail) {
    const double now = host_.GameTime();
    const char* why = nullptr;
    // The first failing test names the reason. With a cooldown of 30 and the last advertisement at
    // 100, a call at 129 reports "inter cooldown", while one at 130 goes on to the next test.
    if (host_.PlayingLevel() < interFromLevel)
        why = "level";
    else if (now - lastTimeShowAds < interCooldown)
        why = "cooldown";
    else if (request_)
        why = "busy";
    else if (!provider_.IsAvailable(AdKind::Interstitial))
        why = "nofill";
    if (why) {
        Log::Debug("[Inter] {} not shown ({})", placement, why);
        lastResult_ = std::string("inter ") + why;
        if (onFail) onFail();
        return false;
    }
    Request r;
    r.id = nextId_++;
    r.kind = AdKind::Interstitial;
    r.placement = std::string(placement);
    r.onSuccess = std::move(onSuccess);
    r.onFail = std::move(onFail);
    const int id = r.id;
    request_ = std::move(r);
    provider_.Show(AdKind::Interstitial, request_->placement, CallbacksFor(id));
    return true;
}

void AdsManager::ShowBanner() {
    bannerWanted_ = true;
    bannerShown_ = provider_.ShowBanner(true);
    if (!bannerShown_) {
        Log::Info("[Banner] load failed; retry in {} s", kBannerRetry);
        // Arms the countdown after which Update calls this method again; another failure arms it
        // anew.
        bannerRetry_ = kBannerRetry;
    }
}

// `closedSplashAOA_` turns true here when nothing is shown, otherwise in the closed or showFailed
// callback, so a wait for it also ends when no advertisement is ready.
void AdsManager::ShowAppOpenIfAvailable() {
    const bool gate = remote_.isShowAOA(host_.PlayingLevel());
    Log::Info("[AOA] Remote show: {}", gate);
    if (gate && !request_ && provider_.IsAvailable(AdKind::AppOpen)) {
        Request r;
        r.id = nextId_++;
        r.kind = AdKind::AppOpen;
        r.placement = "app_open";
        const int id = r.id;
        request_ = std::move(r);
        provider_.Show(AdKind::AppOpen, "app_open", CallbacksFor(id));
        return;
    }
    if (gate) Log::Info("[AOA] nothing shown (pending {})", request_.has_value());
    closedSplashAOA_ = true;
}

void AdsManager::PauseGame() {
    if (isPause) return;
    isPause = true;
    host_.PauseForAd();
}

void AdsManager::ResumeGame() {
    if (!isPause) return;
    isPause = false;
    host_.ResumeAfterAd();
}

void AdsManager::OnApplicationPause(bool paused) {
    Log::Info("[Ads] application {}", paused ? "paused" : "resumed");
    if (paused) return;
    const double since = host_.GameTime() - lastTimeShowAds;
    // Closing a full-screen advertisement can itself bring the application back, so a return
    // within 3 game seconds of the last counted one opens nothing.
    if (!request_ && since > kAppOpenAfterAds) {
        Log::Info("[AOA] secondFromLastAds {:.1f}", since);
        ShowAppOpenIfAvailable();
    }
}

void AdsManager::OnSceneChanged() {
    if (!request_) return;
    // The screens that asked are gone: whatever comes back pays nothing.
    request_->onSuccess = nullptr;
    request_->onFail = nullptr;
}

void AdsManager::Update(double realSeconds) {
    // Applied once; until then the defaults of the header hold. The acquire load comes before the
    // reads, so values written ahead of a release store of the flag are visible.
    if (!remoteApplied_ && remote_.FetchDone.load(std::memory_order_acquire)) {
        remoteApplied_ = true;
        interCooldown = remote_.GetTimeShowInter();
        interFromLevel = remote_.GetInterFromLevel();
        Log::Info("[Ads] pacing: an interstitial from level {} every {} s", interFromLevel,
                  interCooldown);
    }
    provider_.Update(realSeconds);
    // The provider was updated just above, so a reward arriving in this frame still wins. A
    // negative `graceLeft` means no wait is running. From 1.0 with frames of 0.4 s it goes 0.6,
    // 0.2, -0.2, and the third frame fails the request.
    if (request_ && request_->graceLeft >= 0) {
        request_->graceLeft -= realSeconds;
        if (request_->graceLeft < 0) {
            const int id = request_->id;
            Settle(*request_, false, "closed");
            Finish(id);
        }
    }
    if (bannerWanted_ && !bannerShown_ && bannerRetry_ >= 0) {
        bannerRetry_ -= realSeconds;
        if (bannerRetry_ < 0) ShowBanner();
    }
}

// Looks at the cooldown alone, not at the level, a pending request or availability. With a
// cooldown of 30 and the last advertisement at 100, it gives 18 at 112 and 0 at 140.
double AdsManager::SecondsUntilInterstitial() const {
    return std::max(0.0, double(interCooldown) - (host_.GameTime() - lastTimeShowAds));
}

nlohmann::json AdsManager::Status() const {
    nlohmann::json j;
    if (request_)
        j["pending"] = {{"kind", KindName(request_->kind)}, {"placement", request_->placement}};
    else
        j["pending"] = nullptr;
    j["last"] = lastResult_;
    j["interIn"] = SecondsUntilInterstitial();
    j["interFromLevel"] = interFromLevel;
    j["interCooldown"] = interCooldown;
    j["banner"] = bannerShown_;
    j["paused"] = isPause;
    j["rewarded"] = rewardsPaid_;
    j["interstitials"] = interstitialsShown_;
    j["appOpens"] = appOpensShown_;
    return j;
}

}  // namespace mf
