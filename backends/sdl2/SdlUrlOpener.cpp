/*
 * Passes an address to SDL and reports failure as false, with SDL's reason logged.
 */
#include "backends/sdl2/SdlUrlOpener.h"

#include <SDL2/SDL.h>

#include "engine/Log.h"

namespace mf {

bool SdlUrlOpener::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warn("cannot open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace mf
