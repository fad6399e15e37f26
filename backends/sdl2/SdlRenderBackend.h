// Draws our triangles and text through an SDL_Renderer (a window's accelerated renderer or a
// software renderer on a surface), with a cache of rendered text textures. On a software
// renderer's surface the triangles are filled by our rasteriser (SDL's own path allocates a
// surface per blended triangle); clears and text stay with the renderer, in submission order.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace mf {

class SdlRenderBackend : public IRenderBackend {
public:
    // target: the surface a software renderer draws on (triangles go straight into it), or null.
    explicit SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    int PixelWidth() const override;
    int PixelHeight() const override;
    void Clear(Color c) override;
    void Geometry(const std::vector<DrawVertex>& vertices,
                  const std::vector<int>& indices) override;
    void Text(const TextDraw& text) override;
    void SetClip(const PixelRect* rect) override;
    float MeasureText(const std::string& text, float sizePx, bool bold) override;

    // Drops text textures not used for a while; call once per presented frame.
    void EndFrame();

private:
    struct Cached {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        long lastUsed = 0;
    };
    Cached* TextTexture(const std::string& s, int sizePx, bool bold, int outline);

    SDL_Renderer* r_;
    SDL_Surface* target_ = nullptr;
    PixelRect clip_;
    bool clipped_ = false;
    long frame_ = 0;
    std::map<std::tuple<std::string, int, bool, int>, Cached> cache_;
};

}  // namespace mf
