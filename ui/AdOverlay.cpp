/*
 * Mirrors the state of a local advertisement provider onto one canvas in the persistent scene.
 * Create builds the captions once; after that Update reads the provider, sets the two flags and
 * the texts, and DrawSelf paints the background from those flags alone. A full-screen
 * advertisement takes precedence over the banner in both methods. The overlay keeps only the
 * provider's address, so the provider must outlive it.
 */
#include "ui/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiText.h"
#include "player/User.h"
#include "services/LocalAdProvider.h"
#include "ui/UiFactory.h"

namespace mf {

AdOverlay* AdOverlay::Create(const LocalAdProvider& provider) {
    Scene& s = SceneManager::persistent();
    GameObject* canvas = UiFactory::Canvas(s, "AdOverlay", 200);
    auto* o = canvas->AddComponent<AdOverlay>();
    o->stretch = true;
    o->provider = &provider;
    o->txtTitle =
        UiFactory::Text(*canvas, "txtAd", "", {0.5f, 0.4f}, {0, 0}, {560, 80}, 48, UiPalette::Gold);
    o->txtTitle->outline = true;
    o->txtCount = UiFactory::Text(*canvas, "txtCount", "", {0.5f, 0.62f}, {0, 0}, {500, 60}, 40);
    // Anchored to the bottom edge and lifted by half the strip's height, 20 of 40, to sit in the
    // middle of the strip that DrawSelf paints.
    o->txtBanner = UiFactory::Text(*canvas, "txtBanner", "Advertisement - MergeFront local ads",
                                   {0.5f, 1.0f}, {0, -kBannerHeight / 2}, {600, 30}, 20);
    // Brings flags, visibility and font sizes in line with the provider at once, so the empty
    // captions do not wait for the first frame.
    o->Update();
    return o;
}

void AdOverlay::Update() {
    // The conditional yields a temporary optional, which the reference keeps alive to the end of
    // the method. Without a provider it is empty, the same as nothing showing.
    const auto& showing = provider ? provider->showing() : std::nullopt;
    fullScreen_ = showing.has_value();
    banner_ = provider && provider->bannerShown();
    // A full-screen advertisement takes every tap; the banner takes none.
    raycastTarget = fullScreen_;
    txtTitle->gameObject().SetActive(fullScreen_);
    txtCount->gameObject().SetActive(fullScreen_);
    txtBanner->gameObject().SetActive(banner_ && !fullScreen_);
    // On a narrow phone the captions shrink to the screen's width (the banner line is about 21
    // em of its font, "ADVERTISEMENT" about 9.5) rather than run off both sides.
    const float w = UiCanvas::CanvasSize().x;
    // A canvas 360 wide gives (360 - 16) / 21.5 = 16. From 446 upwards the size stays at 20, and
    // from 274 downwards at 12.
    txtBanner->fontSize = std::clamp((w - 16) / 21.5f, 12.0f, 20.0f);
    txtTitle->fontSize = std::clamp((w - 30) / 9.8f, 24.0f, 48.0f);
    // Everything below reads through showing, which is empty when no full-screen advertisement is
    // up.
    if (!fullScreen_) return;
    // Rounded up and held at 1, so 1.2 seconds reads as 2 and the last moment never reads as 0.
    const int left = std::max(1, int(std::ceil(showing->secondsLeft)));
    if (!showing->opened) {
        txtTitle->text = "ADVERTISEMENT";
        txtCount->text = "Loading...";
    } else if (showing->kind == AdKind::Rewarded) {
        txtTitle->text = "ADVERTISEMENT";
        txtCount->text = "Reward in " + std::to_string(left) + "...";
    } else {
        // The app-open advertisement of the very first launch greets a new player, who has
        // not been here before.
        const User& u = User::Instance();
        // Without loaded user data the launch does not count as the first, and the caption is
        // "WELCOME BACK".
        const bool firstLaunch = u.userData && u.SessionCount() <= 0;
        txtTitle->text = showing->kind != AdKind::AppOpen ? "ADVERTISEMENT"
                         : firstLaunch                    ? "WELCOME"
                                                          : "WELCOME BACK";
        txtCount->text = "Closes in " + std::to_string(left) + "...";
    }
}

void AdOverlay::DrawSelf(DrawList& l) {
    const UiRect& r = localRect();
    if (fullScreen_) {
        l.Rect(r.x, r.y, r.w, r.h, HexColor(0x10002B));
        const float t = float(Time::unscaledTime());
        for (int k = 0; k < 6; ++k) {
            // Steps of 1.05 radians are close to a sixth of a turn, which spreads the six circles
            // evenly around the centre.
            const float a = t * 0.8f + float(k) * 1.05f;
            l.Circle({r.x + r.w * (0.5f + 0.35f * std::cos(a)),
                      r.y + r.h * (0.5f + 0.3f * std::sin(a * 1.3f))},
                     60, WithAlpha(HexColor(k % 2 ? 0x7B2CBF : 0xFF006E), 0.35f));
        }
    } else if (banner_) {
        l.Rect(r.x, r.y + r.h - kBannerHeight, r.w, kBannerHeight, HexColor(0x1B1B3A));
        l.Rect(r.x, r.y + r.h - kBannerHeight, r.w, 3, UiPalette::Gold);
    }
}

}  // namespace mf
