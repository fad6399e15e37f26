/*
 * Draws triangles and text through an SDL renderer. Geometry fills triangles straight into the
 * target surface when there is one, and otherwise passes the arrays to SDL. Text places cached
 * white textures and tints them as it draws, while EndFrame counts frames and drops textures that
 * have gone stale.
 */
#include "backends/sdl2/SdlRenderBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl2/SdlFontCache.h"
#include "engine/render/TriangleRasterizer.h"

namespace mf {

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* target)
    : r_(renderer), target_(target) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

SdlRenderBackend::~SdlRenderBackend() {
    // The renderer must still exist here, so owners destroy the backend before it.
    for (auto& [k, c] : cache_) SDL_DestroyTexture(c.tex);
}

int SdlRenderBackend::PixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return w;
}

int SdlRenderBackend::PixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return h;
}

void SdlRenderBackend::Clear(Color color) {
    Rgba8 c = ToRgba8(color);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(r_);
}

void SdlRenderBackend::Geometry(const std::vector<DrawVertex>& v, const std::vector<int>& idx) {
    if (v.empty() || idx.empty()) return;
    if (target_) {
        SDL_RenderFlush(r_);  // what the renderer queued lies below these triangles
        if (SDL_MUSTLOCK(target_)) SDL_LockSurface(target_);
        TriangleRasterizer raster(static_cast<std::uint8_t*>(target_->pixels), target_->w,
                                  target_->h, target_->pitch);
        // The rasteriser writes past SDL, so the renderer's clip does not bind it and the stored
        // copy is passed instead.
        raster.SetClip(clipped_ ? &clip_ : nullptr);
        raster.Fill(v, idx);
        if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
        return;
    }
    static_assert(sizeof(DrawVertex) == 12, "DrawVertex is passed to SDL with a stride");
    const auto* base = reinterpret_cast<const unsigned char*>(v.data());
    // Positions start at byte 0 and colours at byte 8 of each 12-byte vertex, so both use the same
    // stride. There is no texture and hence no texture coordinates.
    SDL_RenderGeometryRaw(r_, nullptr, reinterpret_cast<const float*>(base),
                          int(sizeof(DrawVertex)), reinterpret_cast<const SDL_Color*>(base + 8),
                          int(sizeof(DrawVertex)), nullptr, 0, int(v.size()), idx.data(),
                          int(idx.size()), int(sizeof(int)));
}

void SdlRenderBackend::SetClip(const PixelRect* rect) {
    clipped_ = rect != nullptr;
    if (rect) clip_ = *rect;
    if (!rect) {
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    // A negative width or height reaches SDL as zero, while clip_ keeps the numbers as given.
    SDL_Rect r{rect->x, rect->y, std::max(rect->w, 0), std::max(rect->h, 0)};
    SDL_RenderSetClipRect(r_, &r);
}

// The pointer leads into the map, whose entries stay in place when others are added, so Text can
// hold several at once. EndFrame is what erases them. A failure returns null and is not cached.
SdlRenderBackend::Cached* SdlRenderBackend::TextTexture(const std::string& s, int size, bool bold,
                                                        int outline) {
    auto key = std::make_tuple(s, size, bold, outline);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = SdlFontCache::Instance().Get(size, bold, outline);
    if (!font) return nullptr;
    // White can be tinted to any colour by multiplying, so one texture serves all colours and the
    // key has none.
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, surf);
    Cached c{tex, surf->w, surf->h, frame_};
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return &(cache_[key] = c);
}

// Rounds the size as Text does, 18.4 to 18, so the measured width fits what is drawn. Empty text
// or a missing font gives 0.
float SdlRenderBackend::MeasureText(const std::string& s, float sizePx, bool bold) {
    TTF_Font* font = SdlFontCache::Instance().Get(std::max(1, int(std::lround(sizePx))), bold);
    int w = 0, h = 0;
    if (!font || s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

void SdlRenderBackend::Text(const TextDraw& td) {
    int size = std::max(1, int(std::lround(td.sizePx)));
    int outline = td.outline ? TextDraw::OutlinePx(td.sizePx) : 0;
    float total = 0;
    std::vector<Cached*> parts;
    // The whole width must be known before alignment. Runs of 60 and 40 pixels centred on x 200
    // start at 150. An empty or failed run stores null, which keeps parts and runs in step.
    for (const auto& run : td.runs) {
        Cached* c = run.text.empty() ? nullptr : TextTexture(run.text, size, td.bold, 0);
        parts.push_back(c);
        if (c) total += float(c->w);
    }
    float x = td.x;
    if (td.align == TextAlign::Center) x -= total * 0.5f;
    if (td.align == TextAlign::Right) x -= total;
    for (size_t k = 0; k < td.runs.size(); ++k) {
        Cached* c = parts[k];
        if (!c) continue;
        // The given y is the middle of the text's height.
        float y = td.y - float(c->h) * 0.5f;
        if (outline > 0) {
            if (Cached* o = TextTexture(td.runs[k].text, size, td.bold, outline)) {
                // The outlined texture reaches further by the outline on each side, so it starts
                // that much to the left and above; the fill then covers its inside.
                SDL_FRect dst{x - float(outline), y - float(outline), float(o->w), float(o->h)};
                Rgba8 oc = ToRgba8(WithAlpha(td.outlineColor, td.alpha));
                SDL_SetTextureColorMod(o->tex, oc.r, oc.g, oc.b);
                SDL_SetTextureAlphaMod(o->tex, oc.a);
                SDL_RenderCopyF(r_, o->tex, nullptr, &dst);
            }
        }
        Rgba8 col = ToRgba8(WithAlpha(td.runs[k].color, td.alpha));
        SDL_SetTextureColorMod(c->tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(c->tex, col.a);
        SDL_FRect dst{x, y, float(c->w), float(c->h)};
        SDL_RenderCopyF(r_, c->tex, nullptr, &dst);
        x += float(c->w);
    }
}

void SdlRenderBackend::EndFrame() {
    ++frame_;
    // Below 256 textures nothing is dropped. From there on, at frame 500 one last used at 380
    // stays and one from 379 goes, so the cache may stay larger while its textures are in use.
    if (cache_.size() < 256) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            SDL_DestroyTexture(it->second.tex);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace mf
