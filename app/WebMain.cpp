// The browser build's entry point (emscripten): the same game as the window, driven by the
// page's animation frames. The page (web/main.js) mounts the persistent data folder, sizes the
// canvas and forwards pointer, visibility and audio requests to the functions exported below;
// each frame is drawn into a software canvas that the page shows with putImageData.

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppExtension.h"
#include "app/GameHost.h"
#include "app/ScriptRunner.h"
#include "backends/web/GlyphCache.h"
#include "backends/web/WebCanvas.h"
#include "board/GameManager.h"
#include "board/Slot.h"
#include "engine/AssetLoader.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/FrameLoop.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiInput.h"
#include "player/DataPersistent.h"
#include "player/RecordJson.h"
#include "ui/AudioAssistant.h"
#include "ui/GameRenderer.h"

namespace mf {
namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kFontDir = "/fonts";

// What runs in the page: the host, a script runner that only answers `dump`, the canvas.
struct WebGame {
    explicit WebGame(AppOptions options)
        : host(std::move(options)),
          runner([this] { host.Step(); }, Time::kFixedStep),
          canvas(glyphs),
          loop([this] { host.Step(); }, [this](double) { Draw(); }) {}

    void Draw() {
        const double start = emscripten_get_now();
        GameRenderer::Render(canvas);
        EM_ASM({ Module.mfPresent($0, $1, $2); }, canvas.Pixels(), canvas.PixelWidth(),
               canvas.PixelHeight());
        lastDrawMs = emscripten_get_now() - start;
    }

    // Canvas pixels to the game's screen pixels, through the letterbox.
    Vec2 ToScreen(float x, float y) const {
        const float pw = float(canvas.PixelWidth()), ph = float(canvas.PixelHeight());
        const float sw = float(Screen::width()), sh = float(Screen::height());
        const float scale = std::min(pw / sw, ph / sh);
        const float vx = (pw - sw * scale) / 2, vy = (ph - sh * scale) / 2;
        return {(x - vx) / scale, (y - vy) / scale};
    }

    GameHost host;
    ScriptRunner runner;
    GlyphCache glyphs;
    WebCanvas canvas;
    FrameLoop loop;
    double last = 0;
    bool visible = true;
    bool stopped = false;
    std::vector<float> audio;
    // How long the last frames took to step, draw and hand over (ms), newest last.
    std::vector<double> frameMs;
    // Of the same frames, the part spent drawing and handing the picture to the page.
    std::vector<double> drawMs;
    double lastDrawMs = 0;
    std::string text;  // the last string handed to the page
};

WebGame* g_game = nullptr;

double NowSeconds() {
    return emscripten_get_now() / 1000.0;
}

void Frame() {
    WebGame& g = *g_game;
    const double now = NowSeconds();
    const double dt = now - g.last;
    g.last = now;
    if (g.stopped || !g.visible) return;
    try {
        g.loop.Advance(dt);
    } catch (const std::exception& e) {
        // Nothing above the frame would catch it: stop the game with the reason on the page.
        Log::Error("the game stopped: {}", e.what());
        g.stopped = true;
        EM_ASM({ Module.mfFailed(UTF8ToString($0)); }, e.what());
        return;
    }
    constexpr size_t kKept = 120;
    if (g.frameMs.size() == kKept) g.frameMs.erase(g.frameMs.begin());
    if (g.drawMs.size() == kKept) g.drawMs.erase(g.drawMs.begin());
    g.frameMs.push_back((NowSeconds() - now) * 1000.0);
    g.drawMs.push_back(g.lastDrawMs);
}

// The average and the slowest of the last frames' times.
nlohmann::json FrameTimes(const std::vector<double>& ms) {
    if (ms.empty()) return nullptr;
    double sum = 0, most = 0;
    for (double m : ms) sum += m, most = std::max(most, m);
    auto round2 = [](double v) { return std::round(v * 100) / 100; };
    return {{"frames", ms.size()}, {"avg", round2(sum / double(ms.size()))}, {"max", round2(most)}};
}

// The save files by the record each holds.
const char* SaveFileFor(const std::string& type) {
    static const std::pair<const char*, const char*> kFiles[] = {
        {"UserData", "UserDataPath"},
        {"ScheduleTask", "TimeSchedulePath"},
        {"CollectionData", "CollectionManagerPath"},
        {"UserShopData", "ShopManagerPath"},
        {"DailyRewardPersistentData", "DailyRewardPersistentDataPath"},
        {"UserSpinTalent", "SpinTalentManagerPath"},
    };
    for (const auto& [t, file] : kFiles)
        if (type == t) return file;
    return nullptr;
}

}  // namespace
}  // namespace mf

using mf::g_game;

extern "C" {

// Pointer from the page in canvas pixels: kind 0 press, 1 move, 2 release.
EMSCRIPTEN_KEEPALIVE void mf_pointer(int kind, float x, float y) {
    if (!g_game) return;
    mf::Vec2 p = g_game->ToScreen(x, y);
    if (kind == 0) mf::Input::FeedPress(p);
    if (kind == 1) mf::Input::FeedMove(p);
    if (kind == 2) mf::Input::FeedRelease(p);
}

// The tab was hidden (0) or shown again (1): the game pauses as on a phone going to background.
EMSCRIPTEN_KEEPALIVE void mf_visible(int visible) {
    if (!g_game || g_game->visible == bool(visible)) return;
    g_game->visible = visible != 0;
    g_game->last = mf::NowSeconds();
    mf::Clock::main().Notify(visible ? mf::AppEvent::FocusGained : mf::AppEvent::FocusLost);
    mf::Clock::main().Notify(visible ? mf::AppEvent::Resume : mf::AppEvent::Pause);
}

EMSCRIPTEN_KEEPALIVE void mf_resize(int width, int height) {
    if (g_game) g_game->canvas.Resize(std::clamp(width, 1, 8192), std::clamp(height, 1, 8192));
}

// The page's audio started (1, after the first tap) or stopped (0); while it is off the mixer is
// advanced by the frame loop so clips still end on time.
EMSCRIPTEN_KEEPALIVE void mf_audio_attached(int on) {
    mf::AudioAssistant::deviceAttached = on != 0;
}

// `frames` stereo frames of the mix (interleaved float), for the page's audio callback.
EMSCRIPTEN_KEEPALIVE float* mf_audio(int frames) {
    if (!g_game) return nullptr;
    frames = std::clamp(frames, 1, 16384);
    g_game->audio.resize(size_t(frames) * 2);
    mf::AudioAssistant::Mixer().Mix(g_game->audio.data(), frames);
    return g_game->audio.data();
}

// How long the last frame took to step, draw and hand over, ms (the page sizes its canvas by it).
EMSCRIPTEN_KEEPALIVE double mf_frame_ms() {
    return g_game && !g_game->frameMs.empty() ? g_game->frameMs.back() : 0.0;
}

// The harness's `dump` line.
EMSCRIPTEN_KEEPALIVE const char* mf_dump() {
    if (!g_game) return "{}";
    g_game->text = g_game->runner.DumpLine();
    return g_game->text.c_str();
}

// Where the shown, clickable button of that name is, in canvas pixels: {"x":..,"y":..}, or
// null; "cell:X,Y" names the centre of the player's board cell (X, Y). Page tests aim their
// pointer events with it.
EMSCRIPTEN_KEEPALIVE const char* mf_where(const char* name) {
    if (!g_game) return "null";
    nlohmann::json out = nullptr;
    int cx = 0, cy = 0;
    if (name && std::sscanf(name, "cell:%d,%d", &cx, &cy) == 2) {
        mf::GameManager* gm = mf::GameManager::main();
        mf::Camera* cam = gm ? (gm->mainCamera ? gm->mainCamera : mf::Camera::main()) : nullptr;
        if (gm && cam)
            for (mf::Slot* slot : gm->Slots())
                if (slot->side() == mf::CharacterSide::Player &&
                    slot->position() == mf::int2(cx, cy)) {
                    mf::BattleVec3 w = slot->WorldPosition();
                    mf::Vec3 sp = cam->WorldToScreenPoint({w.x, w.y, 0});
                    mf::Vec2 c = mf::UiInput::ScreenToCanvas({sp.x, sp.y});
                    mf::ScreenLayout layout = mf::GameRenderer::LayoutFor(g_game->canvas);
                    mf::Vec2f p = layout.CanvasToPixel().Apply({c.x, c.y});
                    out = {{"x", p.x}, {"y", p.y}};
                }
        g_game->text = out.dump();
        return g_game->text.c_str();
    }
    if (mf::Scene* s = mf::SceneManager::active()) {
        mf::UiCanvas::LayoutScene(*s);
        mf::UiButton* b = mf::UiCanvas::FindButton(*s, name ? name : "");
        if (b && b->CanClick()) {
            mf::ScreenLayout layout = mf::GameRenderer::LayoutFor(g_game->canvas);
            mf::Vec2 c = b->CanvasCenter();
            mf::Vec2f p = layout.CanvasToPixel().Apply({c.x, c.y});
            out = {{"x", p.x}, {"y", p.y}};
        }
    }
    g_game->text = out.dump();
    return g_game->text.c_str();
}

// A save file from the desktop game: checked to hold one of the six records within the size the
// game reads at start, then written over that record's file with the usual atomic write. The game
// stops; the page reloads it so every store starts from the imported file. Returns "" on success,
// else the reason.
EMSCRIPTEN_KEEPALIVE const char* mf_import(const std::uint8_t* bytes, int size) {
    if (!g_game) return "the game is not running";
    std::string error;
    if (!bytes || size <= 0) {
        error = "the file is empty";
    } else if (size_t(size) > mf::DataPersistent::kMaxSaveBytes) {
        // The game would refuse to read it at start and begin afresh.
        error = "the file is too large for a save";
    } else {
        std::span<const std::uint8_t> data(bytes, size_t(size));
        std::string type;
        try {
            mf::RecordJson::DumpFile(data, &type);
        } catch (const std::exception& e) {
            error = std::string("this is not a MergeFront save file (") + e.what() + ")";
        }
        const char* file = error.empty() ? mf::SaveFileFor(type) : nullptr;
        if (error.empty() && !file) error = "not a save file of this game (" + type + ")";
        if (file) {
            if (mf::DataPersistent::SaveBytes(file, data, true)) {
                g_game->stopped = true;
                emscripten_cancel_main_loop();
            } else {
                error = std::string("cannot write ") + file;
            }
        }
    }
    g_game->text = error;
    return g_game->text.c_str();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* mf_alloc(int size) {
    return size > 0 ? new std::uint8_t[size_t(size)] : nullptr;
}

EMSCRIPTEN_KEEPALIVE void mf_free(std::uint8_t* p) {
    delete[] p;
}

}  // extern "C"

namespace mf {
namespace {

int Start() {
    Log::Init();
    AssetLoader::SetRoot("/assets");

    AppOptions options;
    options.dataDir = kDataDir;
    // The game's screen takes the page's shape at start (the page keeps it portrait).
    options.screenWidth = std::max(1, EM_ASM_INT({ return Module.mfScreen[0]; }));
    options.screenHeight = std::max(1, EM_ASM_INT({ return Module.mfScreen[1]; }));
    g_game = new WebGame(options);
    WebGame& g = *g_game;

    std::string error;
    if (!g.glyphs.Load(std::string(kFontDir) + "/DejaVuSans.ttf",
                       std::string(kFontDir) + "/DejaVuSans-Bold.ttf", &error)) {
        Log::Error("{}", error);
        return 1;
    }
    g.canvas.Resize(options.screenWidth, options.screenHeight);
    g.runner.RegisterDumpKey("frame", [] { return nlohmann::json(g_game->host.frame()); });
    g.runner.RegisterDumpKey("time", [] { return nlohmann::json(g_game->host.time()); });
    g.runner.RegisterDumpKey("screen", [] {
        return nlohmann::json{{"width", Screen::width()}, {"height", Screen::height()}};
    });
    g.runner.RegisterDumpKey("frameMs", [] { return FrameTimes(g_game->frameMs); });
    g.runner.RegisterDumpKey("drawMs", [] { return FrameTimes(g_game->drawMs); });
    InstallAppExtensions(g.host, &g.runner);
    if (!g.host.Boot()) return 1;
    g.last = NowSeconds();
    EM_ASM({ Module.mfStarted(); });
    return 0;
}

}  // namespace
}  // namespace mf

int main() {
    int code = 1;
    try {
        code = mf::Start();
    } catch (const std::exception& e) {
        mf::Log::Error("the game cannot start: {}", e.what());
        EM_ASM({ Module.mfFailed(UTF8ToString($0)); }, e.what());
        return 1;
    }
    if (code != 0) {
        EM_ASM({ Module.mfFailed('the game cannot start (see the console)'); });
        return code;
    }
    emscripten_set_main_loop(mf::Frame, 0, 1);
    return 0;
}

#endif
