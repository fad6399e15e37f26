// The presentation layer's part of the binary: registers the scenes and popups, starts the game
// at the splash scene, routes the pointer to the interface every frame, and gives scripts
// `tap NAME`, `screenshot FILE.png`, the dump keys `scene`, `loading`,
// `popups`, `sounds`, `notice`, `hud`, `shop`, `spin` and the conditions `popup=NAME`, `nopopup`,
// `shown=NAME`, `sound=NAME` and `textfits=NAME`.

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

#include "app/AppExtension.h"
#include "app/AppStores.h"
#include "engine/AssetLoader.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiText.h"
#include "player/PlayerStores.h"
#include "player/User.h"
#include "ui/AudioAssistant.h"
#include "ui/GameRenderer.h"
#include "ui/GameScene.h"
#include "ui/GameScenes.h"
#include "ui/Loader.h"
#include "ui/Popup.h"
#include "ui/PopupManager.h"
#include "ui/PopupNotice.h"
#include "ui/PopupShop.h"
#include "ui/PopupSpin.h"
#include "ui/SplashScene.h"

#ifdef MF_HAVE_SDL
#include "backends/sdl2/SdlOffscreen.h"
#endif

namespace mf {

// The start-up steps the extensions give the splash scene; the scenes are registered with them
// at boot, after every extension has added its own.
SplashScene::Steps& UiSplashSteps() {
    static SplashScene::Steps steps;
    return steps;
}

namespace {

Scene* Active() {
    return SceneManager::active();
}

void ApplyCanvasSize() {
    float aspect = float(Screen::width()) / float(std::max(Screen::height(), 1));
    UiCanvas::SetCanvasSize(960.0f * aspect, 960.0f);
}

nlohmann::json PopupList() {
    nlohmann::json out = nlohmann::json::array();
    if (auto* m = PopupManager::Instance())
        for (Popup* p : m->GetOpeningPopups()) out.push_back(std::string(PopupIDName(p->popupID)));
    return out;
}

// Calls `visit` with every shown object on the running scene's canvases, canvas by canvas in
// their drawing order.
template <class Visit>
void ForEachShown(Scene& s, Visit visit) {
    for (UiCanvas* c : UiCanvas::SortedCanvases(s)) {
        std::vector<GameObject*> stack{&c->gameObject()};
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (!go->activeInHierarchy()) continue;
            for (Transform* k : go->transform().children()) stack.push_back(&k->gameObject());
            visit(*go);
        }
    }
}

// The shown widget of that name on any canvas of the running scene (front-most first).
UiElement* FindShown(Scene& s, std::string_view name) {
    UiElement* found = nullptr;
    ForEachShown(s, [&](GameObject& go) {
        if (go.name() == name)
            if (auto* e = go.GetComponent<UiElement>()) found = e;
    });
    return found;
}

bool Loading() {
    return SceneManager::isLoading() || (Loader::Instance() && Loader::Instance()->loading());
}

#ifdef MF_HAVE_SDL
int ScreenshotWidth() {
    return int(UiCanvas::CanvasSize().x + 0.5f);
}

// Why the shown texts of that name do not lie inside the element each sits on, measured with
// the font the screenshots draw with ("" when they all fit; nullopt when none is shown).
std::optional<std::string> TextOverflow(Scene& s, std::string_view name) {
    UiCanvas::LayoutScene(s);
    SdlOffscreen off(8, 8);
    if (!off.Ok()) return "no font to measure with";
    int seen = 0;
    std::string why;
    ForEachShown(s, [&](GameObject& go) {
        auto* t = name == "*" || go.name() == name ? go.GetComponent<UiText>() : nullptr;
        Transform* up = go.transform().parent();
        auto* box = up ? up->gameObject().GetComponent<UiElement>() : nullptr;
        if (!t || !box || t->localRect().w <= 0) return;
        ++seen;
        const UiRect tr = t->CanvasRect(), br = box->CanvasRect();
        const float scale = tr.w / t->localRect().w;
        const float rim = t->outline ? 2.0f * float(TextDraw::OutlinePx(t->fontSize)) : 0;
        for (const std::string& line : UiText::Lines(UiText::PlainText(t->text))) {
            // A text that fits its width is drawn smaller when the line would be wider.
            float line_w = off.Backend().MeasureText(line, t->fontSize, t->bold);
            // A wrapped one is broken into lines that fit (a lone word too wide shrinks).
            if (t->fitWidth || t->wrap) line_w = std::min(line_w, t->localRect().w - rim);
            const float w = (line_w + rim) * scale;
            const float x0 = t->align == TextAlign::Left    ? tr.x
                             : t->align == TextAlign::Right ? tr.x + tr.w - w
                                                            : tr.x + (tr.w - w) / 2;
            if (x0 < br.x - 0.5f || x0 + w > br.x + br.w + 0.5f)
                why += go.name() + " \"" + line + "\" spans " + std::to_string(int(x0)) + ".." +
                       std::to_string(int(x0 + w)) + " on " + up->gameObject().name() + " " +
                       std::to_string(int(br.x)) + ".." + std::to_string(int(br.x + br.w)) + "; ";
        }
    });
    if (seen == 0) return std::nullopt;
    return why;
}
#endif

}  // namespace

MF_APP_EXTENSION(Ui, 200) {
    host.OnBoot([](GameHost& h) {
        ApplyCanvasSize();
        AudioAssistant::synthesize = !h.headless();
        SplashScene::Steps& steps = UiSplashSteps();
        steps.initPlayer = [] {
            if (!User::Instance().userData) User::Instance().Init();
        };
        // A build without app-open advertisements has nothing to wait for at start-up.
        if (!steps.appOpenWait) steps.appOpenWait = [] { return 0.0f; };
        GameScenes::Register(AssetLoader::Root().string(), h.context(), steps, AppStores());
        SceneManager::LoadScene("SplashScene");
        h.ApplyPendingLoad();
    });
    host.OnAfterFrame([](GameHost&) {
        Scene* s = Active();
        if (!s) return;
        UiInput::Process(*s, Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                         Input::GetMouseButtonUp(0),
                         UiInput::ScreenToCanvas(Input::pointerPosition()));
    });
    if (!runner) return;

    runner->RegisterDumpKey("scene",
                            [] { return nlohmann::json(SceneManager::activeSceneName()); });
    runner->RegisterDumpKey("loading", [] { return nlohmann::json(Loading()); });
    runner->RegisterDumpKey("popups", [] { return PopupList(); });
    // The sounds started since the previous dump, in order.
    runner->RegisterDumpKey("sounds", []() -> nlohmann::json {
        if (!AudioAssistant::main) return nullptr;
        return AudioAssistant::main->started();
    });
    runner->OnDumped([] {
        if (AudioAssistant::main) AudioAssistant::main->ForgetStarted();
    });
    // `until sound=NAME`: that sound has started since the previous dump.
    runner->RegisterCondition(
        "sound=", [](std::string_view name) -> std::optional<ScriptRunner::Condition> {
            if (name.empty()) return std::nullopt;
            const auto* a = AudioAssistant::main;
            const bool heard = a && std::find(a->started().begin(), a->started().end(), name) !=
                                        a->started().end();
            nlohmann::json since = a ? nlohmann::json(a->started()) : nlohmann::json::array();
            return ScriptRunner::Condition{heard, "sounds since the last dump: " + since.dump()};
        });
    runner->RegisterDumpKey("notice", []() -> nlohmann::json {
        auto* m = PopupManager::Instance();
        auto* p = m ? dynamic_cast<PopupNotice*>(m->GetPopup(PopupID::PopupNotice)) : nullptr;
        if (!p || !p->IsShown()) return nullptr;
        return {{"title", p->txtTitle ? p->txtTitle->text : ""},
                {"content", p->txtContent ? p->txtContent->text : ""}};
    });
    // The shop's coin tab while it is shown: the day's count, the claim button, the wait.
    runner->RegisterDumpKey("shop", []() -> nlohmann::json {
        auto* m = PopupManager::Instance();
        auto* p = m ? dynamic_cast<PopupShop*>(m->GetPopup(PopupID::PopupShop)) : nullptr;
        if (!p || !p->IsShown() || !p->adsCell.btnClaim) return nullptr;
        return {{"remainToday", p->adsCell.txtRemainToday->text},
                {"canWatch", p->adsCell.btnClaim->interactable},
                {"resetTime", p->adsCell.txtResetTime->text},
                {"reward", p->adsCell.reward}};
    });
    runner->RegisterDumpKey("hud", []() -> nlohmann::json {
        GameScene* g = GameScene::main();
        if (!g) return nullptr;
        nlohmann::json j;
        if (g->txtGold) j["gold"] = g->txtGold->text;
        if (g->txtLevel) j["level"] = g->txtLevel->text;
        j["coinsInFlight"] = g->coinsInFlight;
        j["isPlaying"] = g->isPlaying;
        return j;
    });
    runner->RegisterDumpKey("spin", []() -> nlohmann::json {
        auto* m = PopupManager::Instance();
        auto* p = m ? dynamic_cast<PopupSpin*>(m->GetPopup(PopupID::PopupSpin)) : nullptr;
        if (!p) return nullptr;
        return {{"reward", p->reward},
                {"mulReward", p->mulReward},
                {"segment", p->spinIdx},
                {"win", p->isWin},
                {"paid", p->paid},
                {"turning", p->isRotate},
                {"noThanks", p->btnNoThanks && p->btnNoThanks->gameObject().activeInHierarchy()}};
    });
    runner->RegisterCondition(
        "popup=", [](std::string_view rest) -> std::optional<ScriptRunner::Condition> {
            auto* m = PopupManager::Instance();
            std::string front = m ? std::string(PopupIDName(m->showingPopup())) : "None";
            return ScriptRunner::Condition{front == rest, "the front popup is " + front};
        });
    runner->RegisterCondition(
        "nopopup", [](std::string_view) -> std::optional<ScriptRunner::Condition> {
            auto* m = PopupManager::Instance();
            bool none = !m || !m->hasPopup();
            return ScriptRunner::Condition{none, "popups open: " + PopupList().dump()};
        });
    // A widget of that name is shown (scripts wait for a button that appears later).
    runner->RegisterCondition(
        "shown=", [](std::string_view rest) -> std::optional<ScriptRunner::Condition> {
            if (rest.empty()) return std::nullopt;
            Scene* s = Active();
            bool shown = s && FindShown(*s, rest);
            return ScriptRunner::Condition{
                shown, std::string(rest) + (shown ? " is shown" : " is not shown")};
        });
#ifdef MF_HAVE_SDL
    // `textfits=NAME`: every shown text of that name (every shown text for "*"), drawn in the
    // real font, stays inside the element it sits on (a caption outgrowing its pill or cell
    // fails, with where it spills).
    runner->RegisterCondition(
        "textfits=", [](std::string_view rest) -> std::optional<ScriptRunner::Condition> {
            if (rest.empty()) return std::nullopt;
            Scene* s = Active();
            std::optional<std::string> why =
                s ? TextOverflow(*s, rest) : std::optional<std::string>();
            if (!why) return ScriptRunner::Condition{false, "no text named " + std::string(rest)};
            return ScriptRunner::Condition{why->empty(), why->empty() ? "it fits" : *why};
        });
#endif
    runner->RegisterCommand(
        "tap",
        [](std::span<const std::string> args) -> ScriptRunner::Result {
            if (args.size() != 1) return ScriptRunner::Result::BadLine("tap takes one widget name");
            Scene* s = Active();
            if (!s) return ScriptRunner::Result::Failed("no scene is running");
            UiCanvas::LayoutScene(*s);
            UiButton* b = UiCanvas::FindButton(*s, args[0]);
            if (!b) return ScriptRunner::Result::Failed("no shown widget named " + args[0]);
            if (!b->CanClick())
                return ScriptRunner::Result::Failed(args[0] + " is not interactable now");
            // A tap lands where a finger would: whatever lies over the button takes it.
            UiElement* hit = UiCanvas::HitTest(*s, b->CanvasCenter());
            if (hit && !hit->transform().IsChildOf(b->transform()))
                return ScriptRunner::Result::Failed(args[0] + " is covered by " +
                                                    hit->gameObject().name());
            b->clickPoint = b->CanvasCenter();
            b->Click();
            return ScriptRunner::Result::Ok();
        },
        "tap NAME");
    runner->RegisterCommand(
        "screenshot",
        [](std::span<const std::string> args) -> ScriptRunner::Result {
            if (args.size() != 1)
                return ScriptRunner::Result::BadLine("screenshot takes one file name");
#ifdef MF_HAVE_SDL
            int w = ScreenshotWidth(), hgt = int(UiCanvas::CanvasSize().y);
            SdlOffscreen off(w, hgt);
            if (!off.Ok())
                return ScriptRunner::Result::Failed("cannot make the offscreen renderer");
            GameRenderer::Render(off.Backend(), 0.0f);
            std::string err;
            if (!off.SavePng(args[0], &err)) return ScriptRunner::Result::Failed(err);
            Log::Info("screenshot {}", args[0]);
            return ScriptRunner::Result::Ok();
#else
            return ScriptRunner::Result::Failed("this build has no renderer for screenshots");
#endif
        },
        "screenshot FILE.png");
}

}  // namespace mf
