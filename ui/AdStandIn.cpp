/*
 * Answers requests for a rewarded advertisement with no network behind it: by failing, by granting
 * at once, or by granting after a countdown. In the last case the success callback moves into an
 * overlay that Show creates in the persistent scene, and the overlay's Update calls it when the
 * time is up.
 */
#include "ui/AdStandIn.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/UiText.h"
#include "ui/UiFactory.h"

namespace mf {

bool AdStandIn::Fails() const { return failAll || Prefs::main().GetInt("Debug Ads Fail", 0) != 0; }

void AdStandIn::ShowVideoReward(AdLocation, std::function<void()> onSuccess, std::function<void()> onFail) {
    // Counted before the outcome is known, so failed requests are included.
    ++requests;
    if (Fails()) {
        if (onFail) onFail();
        return;
    }
    if (!showOverlay) {
        if (onSuccess) onSuccess();
        return;
    }
    AdOverlay::Show(seconds, std::move(onSuccess));
}

AdOverlay* AdOverlay::Show(float seconds, std::function<void()> onDone) {
    Scene& s = SceneManager::persistent();
    GameObject* canvas = UiFactory::Canvas(s, "AdOverlay", 200);
    auto* o = canvas->AddComponent<AdOverlay>();
    o->stretch = true;
    o->raycastTarget = true;
    o->left = seconds;
    o->onDone = std::move(onDone);
    o->txtCount = UiFactory::Text(*canvas, "txtCount", "", {0.5f, 0.62f}, {0, 0}, {400, 60}, 40);
    UiText* t = UiFactory::Text(*canvas, "txtAd", "ADVERTISEMENT", {0.5f, 0.4f}, {0, 0}, {500, 80}, 52, UiPalette::Gold);
    t->outline = true;
    UiFactory::Text(*canvas, "txtAdSub", "Your reward is on its way", {0.5f, 0.4f}, {0, 70}, {500, 40}, 26);
    return o;
}

void AdOverlay::Update() {
    // Unscaled time lets the countdown go on while game time is stopped.
    left -= Time::unscaledDeltaTime();
    if (txtCount) txtCount->text = "Reward in " + std::to_string(std::max(1, int(std::ceil(left)))) + "...";
    if (left <= 0) {
        // The callback leaves the member before the object is destroyed, so it no longer depends
        // on the overlay, and clearing the member means it cannot grant twice.
        auto done = std::move(onDone);
        onDone = nullptr;
        GameObject::Destroy(&gameObject());
        if (done) done();
    }
}

void AdOverlay::DrawSelf(DrawList& l) {
    const UiRect& r = localRect();
    l.Rect(r.x, r.y, r.w, r.h, HexColor(0x10002B));
    float t = float(Time::unscaledTime());
    for (int k = 0; k < 6; ++k) {
        float a = t * 0.8f + float(k) * 1.05f;
        l.Circle({r.x + r.w * (0.5f + 0.35f * std::cos(a)), r.y + r.h * (0.5f + 0.3f * std::sin(a * 1.3f))}, 60,
                 WithAlpha(HexColor(k % 2 ? 0x7B2CBF : 0xFF006E), 0.35f));
    }
}

}  // namespace mf
