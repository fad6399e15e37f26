// The game's window: portrait, resizable, sharp on high-DPI screens, F11 for fullscreen, with
// its events turned into pointer positions in the game's screen pixels, the back action (Esc),
// focus changes and quit.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backends/sdl2/SdlRenderBackend.h"
#include "engine/Vec2.h"

struct SDL_Window;

namespace mf {

class SdlWindow {
public:
    struct Callbacks {
        std::function<void(Vec2 screen)> press, move, release;
        std::function<void()> back;
        std::function<void(bool focused)> focus;
    };

    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens a window of logicalW x logicalH points; false with error set when it cannot.
    bool Open(const std::string& title, int logicalW, int logicalH, std::string* error);
    // Handles pending events; false once the player closed the window.
    bool Pump(const Callbacks& cb, int screenW, int screenH);
    IRenderBackend& Backend() { return *backend_; }
    void Present();
    void ToggleFullscreen();
    double NowSeconds() const;

private:
    Vec2 ToScreen(int x, int y, int screenW, int screenH) const;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
    bool fullscreen_ = false;
    bool mouseDown_ = false;
};

}  // namespace mf
