// The window of play mode: an SDL window (540 x 960 points, resizable, letterboxed), the mixer
// on the audio device, the pointer fed to the engine, Esc as the back action, focus changes as
// the clock's pause and resume notifications.

#ifdef MF_HAVE_SDL

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>

#include "app/AppExtension.h"
#include "backends/sdl2/SdlAudioOutput.h"
#include "backends/sdl2/SdlWindow.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "ui/AudioAssistant.h"
#include "ui/GameRenderer.h"
#include "ui/PopupManager.h"

namespace mf {
namespace {

class WindowFrontEnd : public GameHost::FrontEnd {
public:
    bool Open(GameHost&) override {
        std::string err;
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error("cannot start SDL: {}", SDL_GetError());
            return false;
        }
        // The window takes the game screen's shape at 960 points tall (540 x 960 for 9:16),
        // smaller when the display is not that tall.
        int h = 960;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 200)
            h = std::min(h, usable.h - 60);
        int w = std::max(1, int(float(h) * Screen::aspect() + 0.5f));
        if (!window_.Open("MergeFront", w, h, &err)) {
            Log::Error("cannot open the window: {}", err);
            return false;
        }
        audio_ = std::make_unique<SdlAudioOutput>(AudioAssistant::Mixer());
        AudioAssistant::deviceAttached = audio_->Ok();
        return true;
    }
    bool PumpEvents(GameHost&) override {
        SdlWindow::Callbacks cb;
        cb.press = [](Vec2 p) { Input::FeedPress(p); };
        cb.move = [](Vec2 p) { Input::FeedMove(p); };
        cb.release = [](Vec2 p) { Input::FeedRelease(p); };
        cb.back = [] {
            if (auto* m = PopupManager::Instance()) m->CloseCurrentPopup();
        };
        cb.focus = [](bool focused) {
            Clock::main().Notify(focused ? AppEvent::FocusGained : AppEvent::FocusLost);
            Clock::main().Notify(focused ? AppEvent::Resume : AppEvent::Pause);
        };
        return window_.Pump(cb, Screen::width(), Screen::height());
    }
    void Render(GameHost&, double) override {
        GameRenderer::Render(window_.Backend());
        window_.Present();
    }
    double NowSeconds() override { return window_.NowSeconds(); }
    void Close(GameHost&) override {
        audio_.reset();
        AudioAssistant::deviceAttached = false;
    }

private:
    SdlWindow window_;
    std::unique_ptr<SdlAudioOutput> audio_;
};

}  // namespace

MF_APP_EXTENSION(UiWindow, 210) {
    // Play mode, and scripts played in the window (--window).
    if (host.headless()) return;
    host.SetFrontEnd(std::make_unique<WindowFrontEnd>());
}

}  // namespace mf

#endif
