#pragma once

// The advertising network of this machine: a full-screen advertisement is a countdown the
// overlay draws (ui/AdOverlay), a banner a strip at the bottom. Its mode, from the preference
// "Ads Mode" or the harness, makes it succeed, fail to show, have nothing to show, or answer
// late (it opens after a delay and reports the close before the reward, as some networks do).
// With no countdown (headless runs) an advertisement opens and closes within the request.

#include <optional>
#include <string>
#include <string_view>

#include "services/IAdProvider.h"

namespace mf {

enum class AdMode { Ok, Fail, NoFill, Slow };

// "ok", "fail", "nofill", "slow"; nothing for another text.
std::optional<AdMode> ParseAdMode(std::string_view text);
const char* AdModeName(AdMode mode);

class LocalAdProvider final : public IAdProvider {
public:
    struct Showing {
        AdKind kind = AdKind::Rewarded;
        std::string placement;
        double openIn = 0;  // still loading (slow mode)
        double secondsLeft = 0;
        bool opened = false;
    };

    AdMode mode = AdMode::Ok;
    double videoSeconds = 3.0;  // a rewarded video's countdown
    double interSeconds = 2.0;  // interstitial and app-open
    double slowDelay = 4.0;     // before a slow advertisement opens
    bool consent = false;

    void SetConsent(bool value) override { consent = value; }
    bool IsAvailable(AdKind kind) const override;
    void Show(AdKind kind, std::string_view placement, AdCallbacks callbacks) override;
    bool ShowBanner(bool shown) override;
    void Update(double realSeconds) override;

    // The advertisement on screen (or loading), for the overlay and the harness.
    const std::optional<Showing>& showing() const { return showing_; }
    bool bannerShown() const { return banner_; }
    int shown() const { return shownCount_; }

private:
    std::optional<Showing> showing_;
    AdCallbacks callbacks_;
    bool failPending_ = false;
    bool banner_ = false;
    int shownCount_ = 0;
};

}  // namespace mf
