// A software renderer drawing onto a memory surface: screenshots and benchmarks without a
// window (works with SDL_VIDEODRIVER=offscreen or dummy, or with no video at all).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl2/SdlRenderBackend.h"

struct SDL_Surface;

namespace mf {

class SdlOffscreen {
public:
    SdlOffscreen(int width, int height);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    bool Ok() const { return backend_ != nullptr; }
    IRenderBackend& Backend() { return *backend_; }
    int Width() const { return w_; }
    int Height() const { return h_; }
    // RGBA bytes, top row first, alpha forced to 255.
    std::vector<std::uint8_t> Pixels() const;
    bool SavePng(const std::string& path, std::string* error) const;

private:
    int w_, h_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
};

}  // namespace mf
