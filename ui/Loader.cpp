/*
 * Covers scene changes with an overlay that lives in the persistent scene, so its routines can run
 * on while the scenes below are swapped. Create builds it hidden; FakeLoading shows it with a bar
 * creeping to 80 percent and animated dots, and LoadScene does the real load and then fades it
 * out. Update moves the bar along the segment MoveSlider last set, and the painter reads the same
 * slider value when drawing.
 */
#include "ui/Loader.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/BaseScene.h"
#include "ui/UiFactory.h"

namespace mf {

Loader::Loader() {
    stretch = true;
    instance_ = this;
}

Loader::~Loader() {
    // Cleared only by the registered loader, so destroying another one does not drop the live
    // pointer.
    if (instance_ == this) instance_ = nullptr;
}

std::string Loader::LoadingText(int i) {
    static const char* forms[4] = {"Loading", "Loading.", "Loading..", "Loading..."};
    // The second modulo keeps negative counters in range: -1 gives 3, the form with three dots.
    return forms[((i % 4) + 4) % 4];
}

Loader* Loader::Create() {
    if (instance_) return instance_;
    Scene& s = SceneManager::persistent();
    GameObject* go = UiFactory::Canvas(s, "Loader", 100);
    auto* l = go->AddComponent<Loader>();
    l->splashBG =
        UiFactory::Image(*go, "splashBG", {0.5f, 0.5f}, {0, 0}, {1, 1}, HexColor(0x1B2A49));
    l->splashBG->stretch = true;
    l->splashBG->raycastTarget = true;
    GameObject& bg = l->splashBG->gameObject();
    l->title_ = UiFactory::Group(bg, "titleArt", {0.5f, 0.5f}, {0, 0}, {1, 1});
    l->title_->stretch = true;
    GameObject& art = l->title_->gameObject();
    UiText* title = UiFactory::Text(art, "title", "MERGE FRONT", {0.5f, 0.38f}, {0, 0}, {520, 90},
                                    64, UiPalette::Gold);
    title->outline = true;
    l->titleText_ = title;
    UiFactory::Text(art, "subtitle", "merge  -  battle  -  spin", {0.5f, 0.38f}, {0, 70}, {520, 40},
                    26, Color(1, 1, 1, 0.8f));
    l->objProgress = UiFactory::Group(bg, "objProgress", {0.5f, 0.8f}, {0, 0}, {400, 90});
    UiImage* bar = UiFactory::Image(l->objProgress->gameObject(), "slider", {0.5f, 0}, {0, 0},
                                    {400, 30}, Color(0, 0, 0, 0.5f), 15);
    bar->pivot = {0.5f, 0};
    bar->painter = [l](DrawList& d, const UiRect& r) {
        // Never narrower than the bar is high, so the rounded ends keep their shape: in a 400 x 30
        // bar an empty slider still draws a 24 x 24 dot.
        float w = std::max(r.h, r.w * std::clamp(l->slider, 0.0f, 1.0f));
        d.RoundRect(r.x + 3, r.y + 3, w - 6, r.h - 6, (r.h - 6) / 2, UiPalette::Green);
    };
    l->txtLoading = UiFactory::Text(l->objProgress->gameObject(), "txtLoading", "Loading",
                                    {0.5f, 0}, {0, 60}, {300, 40}, 30);
    // Left-aligned from just left of the bar's middle, so the word stays put while its dots grow
    // and "Loading..." sits under the bar's centre.
    l->txtLoading->align = TextAlign::Left;
    l->txtLoading->pivot = {0, 0};
    l->txtLoading->size = {200, 40};
    l->txtLoading->pos = {-62, 60};
    // Starts hidden; FakeLoading or LoadScene switches it on.
    go->SetActive(false);
    return l;
}

void Loader::OnEnable() {
    slider = 0;  // whenever the overlay shows, its bar starts empty
    // Drops a move left from an earlier showing, which would otherwise overwrite the empty bar in
    // Update.
    sliderDur_ = 0;
    // The title is about 8.3 em wide in the bold font: on a narrow phone it shrinks to keep a
    // margin at both sides instead of running off the screen.
    if (titleText_) titleText_->fontSize = std::min(64.0f, (UiCanvas::CanvasSize().x - 40) / 8.3f);
}

void Loader::MoveSlider(float to, float seconds) {
    // Starts from the bar's present value, so a new move can replace a running one without a jump.
    // Seconds must be above 0, since Update skips a move without duration.
    sliderFrom_ = slider;
    sliderTo_ = to;
    sliderTime_ = 0;
    sliderDur_ = seconds;
}

void Loader::Update() {
    if (sliderDur_ > 0) {
        // Unscaled time keeps the bar moving when the game's time scale is zero.
        sliderTime_ += Time::unscaledDeltaTime();
        float t = std::min(sliderTime_ / sliderDur_, 1.0f);
        // For a move from 0 to 0.8 in 3 seconds, 1.5 seconds give t = 0.5 and a slider of 0.4.
        slider = sliderFrom_ + (sliderTo_ - sliderFrom_) * t;  // constant speed
        if (t >= 1) sliderDur_ = 0;
    }
}

void Loader::FakeLoading() {
    gameObject().SetActive(true);
    if (objProgress) objProgress->gameObject().SetActive(true);
    if (splashBG) splashBG->alpha = 1;
    // Must follow the activation above, because OnEnable resets the slider and its duration. The
    // last fifth is left for LoadRoutine to fill once the scene is ready.
    MoveSlider(0.8f, 3.0f);
    // Ends an earlier text routine first, so two of them never advance the same counter.
    StopRoutine(textRoutine_);
    textRoutine_ = StartRoutine(TextRoutine());
}

Routine Loader::TextRoutine() {
    loadingCounter = 0;
    if (txtLoading) txtLoading->text = LoadingText(0);
    while (loadingCounter < 1000) {
        co_await WaitRealtime(txtLoadingDelay);
        ++loadingCounter;
        if (txtLoading) txtLoading->text = LoadingText(loadingCounter);
    }
}

void Loader::LoadScene(const std::string& sceneName) {
    gameObject().SetActive(true);
    StartRoutine(LoadRoutine(sceneName));
}

// Takes the name by value: the coroutine outlives the call that started it, and a reference could
// dangle after the first wait.
Routine Loader::LoadRoutine(std::string sceneName) {
    loading_ = true;
    // Read before the load begins and kept, since it also picks the ending after the new scene has
    // arrived.
    bool fromSplash = BaseScene::currentSceneName == SceneName::SplashScene;
    if (splashBG) {
        splashBG->alpha = 1;
        splashBG->raycastTarget = true;
    }
    // The game's title belongs to the start; a later load shows the plain overlay.
    if (title_) title_->gameObject().SetActive(fromSplash);
    if (objProgress) objProgress->gameObject().SetActive(fromSplash);
    BaseScene::prevSceneName = BaseScene::currentSceneName;
    if (!SceneManager::LoadScene(sceneName)) {
        Log::Error("Cannot load the scene {}", sceneName);
        loading_ = false;
        co_return;
    }
    // Waits for the load to end and then one frame more before the overlay starts to give way.
    co_await WaitWhile([] { return SceneManager::isLoading(); });
    co_await NextFrame();
    if (fromSplash) {
        MoveSlider(1.0f, 1.0f);
        // As long as the bar's last move, so it is full before the fade starts.
        co_await WaitRealtime(1.0);
        StopRoutine(textRoutine_);
        for (float t = 0; t < 0.5f; t += Time::unscaledDeltaTime()) {
            if (splashBG) splashBG->alpha = 1 - t / 0.5f;
            co_await NextFrame();
        }
    } else {
        // The next board is there under the fading overlay: it can be played at once.
        loading_ = false;
        // Lets taps through to the board during the one second fade; blocking is restored
        // afterwards for the next showing.
        if (splashBG) splashBG->raycastTarget = false;
        for (float t = 0; t < 1.0f; t += Time::unscaledDeltaTime()) {
            if (splashBG) splashBG->alpha = 1 - t;
            co_await NextFrame();
        }
        if (splashBG) splashBG->raycastTarget = true;
    }
    // After the splash, loading ends only here, with the fade done; the other branch cleared the
    // flag before its fade.
    loading_ = false;
    gameObject().SetActive(false);
}

}  // namespace mf
