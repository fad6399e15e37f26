// Stands in for the rewarded advertisement until the advertising service exists: in the window
// a short overlay that reads as an advertisement counts down and then grants; headless it grants
// at once. The setting "Debug Ads Fail" (or failAll) makes every request fail, so the
// "RETRY" / "Video Ads not available" path can be seen and tested.
#pragma once

#include <functional>

#include "engine/ui/UiElement.h"
#include "services/IAdsService.h"

namespace mf {

class UiText;

class AdStandIn : public IAdsService {
public:
    bool showOverlay = false;  // windowed play
    bool failAll = false;
    float seconds = 3.0f;
    int requests = 0;

    void ShowVideoReward(AdLocation location, std::function<void()> onSuccess,
                         std::function<void()> onFail) override;
    // No interstitial is shown in this build; the placement is only counted.
    void ShowInterstitial(std::string_view) override { ++interstitials; }
    int interstitials = 0;
    bool Fails() const;
};

// The overlay itself (persistent scene, above everything).
class AdOverlay : public UiElement {
public:
    float left = 0;
    std::function<void()> onDone;
    UiText* txtCount = nullptr;
    static AdOverlay* Show(float seconds, std::function<void()> onDone);
    void Update() override;
    void DrawSelf(DrawList& list) override;
};

}  // namespace mf
