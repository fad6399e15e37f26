/*
 * Hands out SDL_ttf fonts, opening one per size, weight and outline on first request and keeping
 * it until the cache is destroyed. The first failure to start the library or open a font sets
 * failed_, after which Get returns null without trying again.
 */
#include "backends/sdl2/SdlFontCache.h"

#include <SDL2/SDL_ttf.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Log.h"

namespace mf {

SdlFontCache& SdlFontCache::Instance() {
    static SdlFontCache cache;
    return cache;
}

SdlFontCache::~SdlFontCache() {
    // The static cache dies at program exit; if SDL_ttf was shut down before, its fonts must not
    // be touched.
    if (!TTF_WasInit()) return;
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
}

std::string SdlFontCache::FontPath(bool bold) {
    if (const char* env = std::getenv("MF_FONT_DIR")) {
        auto p = std::filesystem::path(env) / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        if (std::filesystem::exists(p)) return p.string();
    }
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TTF_Font* SdlFontCache::Get(int sizePx, bool bold, int outlinePx) {
    if (failed_) return nullptr;
    if (!init_) {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            Log::Warn("text disabled: TTF_Init failed: {}", TTF_GetError());
            failed_ = true;
            return nullptr;
        }
        init_ = true;
    }
    auto key = std::make_tuple(sizePx, bold, outlinePx);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(FontPath(bold).c_str(), sizePx);
    if (!f) {
        Log::Warn("text disabled: cannot open font {}: {} (install fonts-dejavu-core)",
                  FontPath(bold), TTF_GetError());
        failed_ = true;
        return nullptr;
    }
    // The outline is a setting of the font object itself, so outlined and plain text need separate
    // entries.
    if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;
    return f;
}

}  // namespace mf
