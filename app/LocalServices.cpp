// The game's advertising, analytics and remote configuration for the binary, all of them local:
// the network is LocalAdProvider with its overlay, analytics goes to a file of the data folder
// once the player agreed, and the remote values come from content with the override file
// "remote_config.json" of the data folder. Vibration goes to the window's haptic device behind
// the player's setting (the page's navigator.vibrate in the browser). Started at the start-up
// sequence's advertising step; stepped once per frame. Scripts get
// `ads ok|fail|nofill|slow|overlay` and the dump keys `ads`, `analytics` and `haptics`.

#include <cstdint>
#include <deque>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/AppExtension.h"
#include "engine/AssetLoader.h"
#include "engine/Clock.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "player/User.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/LocalAdProvider.h"
#include "services/RemoteConfig.h"
#include "services/VibrateManager.h"
#include "ui/AdOverlay.h"
#include "ui/GameAdsHost.h"
#include "ui/GameScene.h"
#include "ui/SplashScene.h"

#ifdef MF_HAVE_SDL
#include "backends/sdl2/SdlHaptic.h"
#endif
#ifdef __EMSCRIPTEN__
#include "backends/web/WebVibration.h"
#endif

namespace mf {

namespace {

constexpr double kStep = 1.0 / 60.0;
// Countdowns of the window's advertisements (headless runs have none unless asked).
constexpr double kVideoSeconds = 3.0, kInterSeconds = 2.0;

struct LocalServices {
    explicit LocalServices(IAudio& audio, bool cheats)
        : adsHost(audio), ads(provider, remote, analytics, adsHost, cheats) {}

    RemoteConfig remote;
    AnalyticsManager analytics{[] { return DataFolder::main(); },
                               [] { return Clock::main().NowMs(); }};
    LocalAdProvider provider;
    GameAdsHost adsHost;
    AdsManager ads;
    Scene* scene = nullptr;
    bool sawLoading = false;

    // The window's haptic device when it has one, else none; behind the player's setting.
    // It keeps the kinds it was asked for (the latest kKept of them) for the dump.
    struct Device final : IVibration {
        static constexpr std::size_t kKept = 64;
        IVibration* to = nullptr;
        std::deque<Kind> asked;
        std::int64_t count = 0;
        void Vibrate(Kind kind) override {
            ++count;
            if (asked.size() == kKept) asked.pop_front();
            asked.push_back(kind);
            to->Vibrate(kind);
        }
    };
    NullVibration noHaptics;
    std::unique_ptr<IVibration> haptics;
    Device device;
    VibrateManager vibrate{device};

    void ChooseHaptics(bool windowed) {
        device.to = &noHaptics;
#if defined(__EMSCRIPTEN__)
        (void)windowed;
        haptics = std::make_unique<WebVibration>();
        device.to = haptics.get();
#elif defined(MF_HAVE_SDL)
        if (!windowed) return;
        auto h = std::make_unique<SdlHaptic>();
        if (!h->available()) return;
        device.to = h.get();
        haptics = std::move(h);
#else
        (void)windowed;
#endif
    }

    // The start-up sequence's vibration step: the setting decides, now and whenever it changes.
    void StartVibration() {
        User& u = User::Instance();
        UserServices links = u.services();
        links.analytics = &analytics;
        links.initVibration = [this] { vibrate.Init(User::Instance().EnableVibrate()); };
        u.SetServices(links);
        vibrate.Init(u.userData && u.EnableVibrate());
    }

    void SetMode(AdMode mode, bool countdown) {
        provider.mode = mode;
        provider.videoSeconds = countdown ? kVideoSeconds : 0.0;
        provider.interSeconds = countdown ? kInterSeconds : 0.0;
    }

    // The start-up sequence's advertising step, after the consent question.
    void Start() {
        User& u = User::Instance();
        const bool consent = u.userData && u.Item(ItemID::AdNetworkConsent) == 1;
        analytics.Init(consent);
        DataFolder* folder = DataFolder::main();
        remote.FetchDataAsync(
            [folder]() -> std::optional<std::string> {
                if (!folder || !folder->Exists("remote_config.json")) return std::nullopt;
                auto text = folder->ReadText("remote_config.json");
                if (!text) throw std::runtime_error("remote_config.json cannot be read");
                return text;
            },
            true);
        ads.Init(consent);
        ads.ShowBanner();
        ads.ShowAppOpenIfAvailable();
    }

    void Frame() {
        Scene* now = SceneManager::active();
        if (SceneManager::isLoading()) sawLoading = true;
        if (now != scene || (sawLoading && !SceneManager::isLoading())) {
            if (scene) ads.OnSceneChanged();
            scene = now;
            sawLoading = SceneManager::isLoading();
        }
        ads.Update(kStep);
    }
};

}  // namespace

SplashScene::Steps& UiSplashSteps();

#ifdef MF_CHEATS
constexpr bool kCheats = true;
#else
constexpr bool kCheats = false;
#endif

MF_APP_EXTENSION(LocalServices, 60) {
    GameContext& ctx = host.context();
    if (!ctx.audio) throw MissingLink("LocalServices needs the audio service first");
    LocalServices& s = host.Make<LocalServices>(*ctx.audio, kCheats);
    ctx.ads = &s.ads;
    ctx.analytics = &s.analytics;
    ctx.vibration = &s.vibrate;
    ctx.remote = &s.remote;

    // Given to the splash scene when the scenes are registered at boot.
    SplashScene::Steps& steps = UiSplashSteps();
    steps.initVibration = [&s] { s.StartVibration(); };
    steps.initAds = [&s] { s.Start(); };
    // The start-up waits for the app-open advertisement at most "wait_aoa" seconds.
    steps.appOpenWait = [&s] { return float(s.remote.WaitAOA()); };
    steps.appOpenDone = [&s] { return s.ads.closedSplashAOA(); };

    host.OnBoot([&s](GameHost& h) {
        s.remote.SetKeys(RemoteConfig::LoadKeys(AssetLoader::Load("Managers/RemoteConfig")));
        std::string mode = Prefs::main().GetString("Ads Mode", "ok");
        if (Prefs::main().GetInt("Debug Ads Fail", 0) != 0) mode = "fail";
        auto parsed = ParseAdMode(mode);
        if (!parsed)
            Log::Warn("the setting \"Ads Mode\" is \"{}\"; advertisements work normally", mode);
        s.SetMode(parsed.value_or(AdMode::Ok), !h.headless());
        AdOverlay::Create(s.provider);
        s.ChooseHaptics(!h.headless());
        h.context().clock->Subscribe([&s](AppEvent e) {
            if (e == AppEvent::Pause || e == AppEvent::Resume)
                s.ads.OnApplicationPause(e == AppEvent::Pause);
        });
    });
    host.OnAfterFrame([&s](GameHost&) { s.Frame(); });
    if (!runner) return;

    runner->RegisterCommand(
        "ads",
        [&s, &host](std::span<const std::string> args) -> ScriptRunner::Result {
            // ok / fail / nofill / slow as the setting "Ads Mode"; overlay: ok with the window's
            // countdowns, as a player sees them.
            const bool overlay = args.size() == 1 && args[0] == "overlay";
            auto mode = args.size() == 1 ? ParseAdMode(args[0]) : std::nullopt;
            if (!mode && !overlay)
                return ScriptRunner::Result::BadLine("ads takes ok, fail, nofill, slow or overlay");
            s.SetMode(overlay ? AdMode::Ok : *mode,
                      overlay || *mode == AdMode::Slow || !host.headless());
            return ScriptRunner::Result::Ok();
        },
        "ads ok|fail|nofill|slow|overlay");
    runner->RegisterDumpKey("ads", [&s] {
        nlohmann::json j = s.ads.Status();
        j["mode"] = AdModeName(s.provider.mode);
        j["remote"] = {{"fetchDone", s.remote.FetchDone.load()},
                       {"isInit", s.remote.IsInit.load()}};
        return j;
    });
    // What reached the haptic device (so nothing while vibration is off): `count` since the
    // start and the latest kinds, oldest first.
    runner->RegisterDumpKey("haptics", [&s] {
        nlohmann::json kinds = nlohmann::json::array();
        for (IVibration::Kind k : s.device.asked)
            kinds.push_back(k == IVibration::Kind::Light    ? "Light"
                            : k == IVibration::Kind::Medium ? "Medium"
                                                            : "Heavy");
        return nlohmann::json{{"count", s.device.count}, {"kinds", kinds}};
    });
    runner->RegisterDumpKey("analytics", [&s] {
        nlohmann::json events = nlohmann::json::array();
        for (const std::string& line : s.analytics.lastEvents()) {
            nlohmann::json l = nlohmann::json::parse(line);
            if (l.contains("event")) events.push_back(l["event"]);
        }
        return nlohmann::json{{"started", s.analytics.analyticsInitialized()},
                              {"declined", s.analytics.declined()},
                              {"events", events}};
    });
}

}  // namespace mf
