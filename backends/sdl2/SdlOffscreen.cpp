/*
 * Renders into a memory surface and reads the picture back. The constructor builds surface,
 * software renderer and backend in turn, each on the one before, and stops at the first failure.
 * Pixels finishes queued drawing and copies the surface; SavePng encodes that copy.
 */
#include "backends/sdl2/SdlOffscreen.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/Log.h"
#include "engine/render/PngWriter.h"

namespace mf {

SdlOffscreen::SdlOffscreen(int width, int height) : w_(width), h_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        Log::Error("offscreen surface {}x{}: {}", width, height, SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error("software renderer: {}", SDL_GetError());
        return;
    }
    backend_ = std::make_unique<SdlRenderBackend>(renderer_, surface_);
}

SdlOffscreen::~SdlOffscreen() {
    // The backend's textures belong to the renderer, which draws on the surface, so they go in
    // reverse order.
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::vector<std::uint8_t> SdlOffscreen::Pixels() const {
    std::vector<std::uint8_t> out(size_t(w_) * size_t(h_) * 4);
    if (!surface_) return out;
    if (renderer_) SDL_RenderFlush(renderer_);
    SDL_LockSurface(surface_);
    // Copied row by row because the surface's pitch may be longer than the width times 4.
    for (int y = 0; y < h_; ++y)
        std::memcpy(out.data() + size_t(y) * size_t(w_) * 4,
                    static_cast<const std::uint8_t*>(surface_->pixels) +
                        size_t(y) * size_t(surface_->pitch),
                    size_t(w_) * 4);
    SDL_UnlockSurface(surface_);
    // Alpha is every fourth byte, from index 3; blending may have left other values there.
    for (size_t k = 3; k < out.size(); k += 4) out[k] = 255;
    return out;
}

bool SdlOffscreen::SavePng(const std::string& path, std::string* error) const {
    if (!surface_) {
        if (error) *error = "no offscreen surface";
        return false;
    }
    auto px = Pixels();
    return PngWriter::Write(path, px.data(), w_, h_, error);
}

}  // namespace mf
