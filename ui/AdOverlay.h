// What the local advertising network shows: a full-screen advertisement with its countdown
// ("Reward in 2...", "Closes in 1...") over everything, a loading card while a slow network
// has not opened yet, and the banner strip at the bottom of the screen. It only draws what the
// provider says is showing; the provider and the advertising manager decide everything else.
#pragma once

#include "engine/ui/UiElement.h"

namespace mf {

class LocalAdProvider;
class UiText;

class AdOverlay : public UiElement {
public:
    const LocalAdProvider* provider = nullptr;
    UiText* txtTitle = nullptr;
    UiText* txtCount = nullptr;
    UiText* txtBanner = nullptr;

    // Made once in the persistent scene, above every other canvas.
    static AdOverlay* Create(const LocalAdProvider& provider);
    bool fullScreen() const { return fullScreen_; }
    // The banner's strip along the bottom of the canvas.
    static constexpr float kBannerHeight = 40;

    void Update() override;
    void DrawSelf(DrawList& list) override;

private:
    bool fullScreen_ = false;
    bool banner_ = false;
};

}  // namespace mf
