// The settings and the consent question for the binary: the settings popup behind the HUD's
// settings button (with the build's version), the consent popup of the first launch with its
// privacy link, and the links the game may open ("Managers/Links"), opened by the system's own
// handler in a window and only recorded headless. Scripts get the dump keys `settings`
// (`music`, `sound`, `vibrate` as stored, and the battle `speed`), `consent` (`asked`, `agreed`)
// and `links` (the addresses opened), and the condition `tappable=NAME` (shown, interactable
// and not covered: a finger's tap would press it now).

#include <memory>

#include <nlohmann/json.hpp>

#include "app/AppExtension.h"
#include "engine/AssetError.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "player/User.h"
#include "services/IUrlOpener.h"
#include "services/LinkRules.h"
#include "ui/AudioAssistant.h"
#include "ui/BattleSpeed.h"
#include "ui/PopupGDPR.h"
#include "ui/PopupManager.h"
#include "ui/PopupSetting.h"

#ifdef MF_HAVE_SDL
#include "backends/sdl2/SdlUrlOpener.h"
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef MF_VERSION
#define MF_VERSION "0.0.0"
#endif

namespace mf {

namespace {

constexpr const char* kProductName = "MergeFront";

#ifdef __EMSCRIPTEN__
// The page opens the address in a new tab that cannot reach back into the game.
class WebUrlOpener final : public IUrlOpener {
public:
    bool OpenUrl(const std::string& url) override {
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
        return true;
    }
};
#endif

struct Settings {
    LinkRules rules;
    std::unique_ptr<IUrlOpener> system;  // the window's opener, when there is one
    RecordingUrlOpener recorded;         // headless: what would have been opened
    std::string version = MF_VERSION, product = kProductName;

    IUrlOpener& opener() { return system ? *system : recorded; }
};

}  // namespace

MF_APP_EXTENSION(Settings, 190) {
    Settings& s = host.Make<Settings>();
    host.OnBoot([&s](GameHost& h) {
        try {
            s.rules = LinkRules::Load();
        } catch (const AssetError& e) {
            // The content check refuses to start on this; a missing file opens no link.
            Log::Error("{}", e.what());
        }
        if (!h.headless()) {
#ifdef MF_HAVE_SDL
            s.system = std::make_unique<SdlUrlOpener>();
#elif defined(__EMSCRIPTEN__)
            s.system = std::make_unique<WebUrlOpener>();
#endif
        }
        PopupManager::RegisterTemplate(PopupID::PopupSetting, [&s](GameObject& parent) {
            return PopupManager::MakeOf<PopupSetting>(parent, PopupID::PopupSetting,
                                                      User::Instance(), s.version);
        });
        PopupManager::RegisterTemplate(PopupID::PopupGDPR, [&s](GameObject& parent) {
            IUrlOpener& opener = s.opener();
            return PopupManager::MakeOf<PopupGDPR>(parent, PopupID::PopupGDPR, opener, s.rules,
                                                   s.product);
        });
    });
    if (!runner) return;

    runner->RegisterDumpKey("settings", []() -> nlohmann::json {
        const User* u = User::Existing();
        if (!u || !u->userData) return nullptr;
        nlohmann::json j = {
            {"music", u->EnableMusic()},
            {"sound", u->EnableSound()},
            {"vibrate", u->EnableVibrate()},
            {"speed", Prefs::main().GetInt(BattleSpeed::kPrefKey, BattleSpeed::kSlow)}};
        if (const AudioAssistant* a = AudioAssistant::main)
            j["volumes"] = {{"music", a->musicVolume()}, {"sound", a->soundVolume()}};
        // The switches as the settings popup shows them, while it is shown.
        auto* m = PopupManager::Instance();
        auto* p = m ? dynamic_cast<PopupSetting*>(m->GetPopup(PopupID::PopupSetting)) : nullptr;
        if (p && p->IsShown() && p->btnMusic)
            j["shown"] = {{"music", p->btnMusic->isOn},
                          {"sound", p->btnSound->isOn},
                          {"vibrate", p->btnVibrate->isOn},
                          {"version", p->txtVersion ? p->txtVersion->text : ""}};
        return j;
    });
    // Real seconds since the start (the game's time runs faster at x2).
    runner->RegisterDumpKey("realTime", [] { return nlohmann::json(Time::unscaledTime()); });
    runner->RegisterDumpKey("consent", []() -> nlohmann::json {
        const User* u = User::Existing();
        if (!u || !u->userData) return nullptr;
        return {{"asked", u->Item(ItemID::ShowedGDPR) == 1},
                {"agreed", u->Item(ItemID::AdNetworkConsent) == 1}};
    });
    runner->RegisterDumpKey("links", [&s] { return nlohmann::json(s.recorded.opened); });
    runner->RegisterCondition(
        "tappable=", [](std::string_view name) -> std::optional<ScriptRunner::Condition> {
            if (name.empty()) return std::nullopt;
            Scene* scene = SceneManager::active();
            if (!scene) return ScriptRunner::Condition{false, "no scene is running"};
            UiCanvas::LayoutScene(*scene);
            UiButton* b = UiCanvas::FindButton(*scene, name);
            if (!b) return ScriptRunner::Condition{false, std::string(name) + " is not shown"};
            if (!b->CanClick())
                return ScriptRunner::Condition{false, std::string(name) + " is not interactable"};
            UiElement* hit = UiCanvas::HitTest(*scene, b->CanvasCenter());
            if (hit && !hit->transform().IsChildOf(b->transform()))
                return ScriptRunner::Condition{
                    false, std::string(name) + " is covered by " + hit->gameObject().name()};
            return ScriptRunner::Condition{true, std::string(name) + " can be tapped"};
        });
}

}  // namespace mf
