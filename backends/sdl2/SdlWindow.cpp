/*
 * Opens a window with its renderer and drawing backend, and turns SDL events into callbacks. Open
 * must succeed before the rest is used, as it creates what they work on. Pump empties the event
 * queue and sends pointer positions through ToScreen; Present shows the finished frame and then
 * lets the backend age its text cache.
 */
#include "backends/sdl2/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace mf {

SdlWindow::~SdlWindow() {
    // The backend frees textures that belong to the renderer, so it goes first, and the window
    // goes last.
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::Open(const std::string& title, int w, int h, std::string* error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // Keeps a mouse from being reported as a touch as well.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // a finger drives the primary pointer
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        if (error) *error = std::string("window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 270, 480);
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The fallback asks for no vsync, so presenting need not wait for the display.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        if (error) *error = std::string("renderer: ") + SDL_GetError();
        return false;
    }
    backend_ = std::make_unique<SdlRenderBackend>(renderer_);
    return true;
}

// Goes from window points to output pixels, then removes the bars around the scaled screen. With a
// 400x800 window, 800x1600 pixels and a 400x600 screen, the scale is 2 and the top bar 200 pixels,
// so point (100, 200) becomes pixel (200, 400) and then (100, 100). Positions on the bars fall
// outside the screen and are not clamped; sw and sh must be above zero.
Vec2 SdlWindow::ToScreen(int x, int y, int sw, int sh) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    float px = float(x) * float(pw) / float(std::max(ww, 1)),
          py = float(y) * float(ph) / float(std::max(wh, 1));
    float scale = std::min(float(pw) / float(sw), float(ph) / float(sh));
    float vw = float(sw) * scale, vh = float(sh) * scale;
    float vx = (float(pw) - vw) / 2, vy = (float(ph) - vh) / 2;
    return {(px - vx) / scale, (py - vy) / scale};
}

bool SdlWindow::Pump(const Callbacks& cb, int sw, int sh) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Returns at once, leaving later events in the queue.
                return false;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
                    cb.back)
                    cb.back();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches come this way too, since the hint set in Open turns them into mouse
                // events.
                if (e.button.button == SDL_BUTTON_LEFT && cb.press) {
                    mouseDown_ = true;
                    cb.press(ToScreen(e.button.x, e.button.y, sw, sh));
                }
                break;
            case SDL_MOUSEMOTION:
                if (cb.move) cb.move(ToScreen(e.motion.x, e.motion.y, sw, sh));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && cb.release) {
                    mouseDown_ = false;
                    cb.release(ToScreen(e.button.x, e.button.y, sw, sh));
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && cb.focus) cb.focus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && cb.focus) cb.focus(true);
                break;
            default:
                break;
        }
    }
    return true;
}

void SdlWindow::Present() {
    SDL_RenderPresent(renderer_);
    if (backend_) backend_->EndFrame();
}

void SdlWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

double SdlWindow::NowSeconds() const {
    // The counter's start is arbitrary, so only differences between two calls mean anything.
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

}  // namespace mf
