/*
 * Plays rumble on the first haptic device that opens and supports it. The constructor keeps that
 * device for Vibrate, which does nothing without one.
 */
#include "backends/sdl2/SdlHaptic.h"

#include <SDL2/SDL.h>

#include "engine/Log.h"

namespace mf {

SdlHaptic::SdlHaptic() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::Info("no haptics: {}", SDL_GetError());
        return;
    }
    initialised_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            haptic_ = h;
            Log::Info("haptics: {}", SDL_HapticName(i) ? SDL_HapticName(i) : "device");
        } else {
            SDL_HapticClose(h);
        }
    }
}

SdlHaptic::~SdlHaptic() {
    if (haptic_) SDL_HapticClose(haptic_);
    // The subsystem can be running with no device found, so it has its own flag; the device is
    // closed before it.
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptic::Vibrate(Kind kind) {
    if (!haptic_) return;
    // These values serve a kind that is neither Medium nor Heavy.
    float strength = 0.3f;
    Uint32 ms = 30;
    if (kind == Kind::Medium) {
        strength = 0.6f;
        ms = 50;
    } else if (kind == Kind::Heavy) {
        strength = 1.0f;
        ms = 90;
    }
    SDL_HapticRumblePlay(haptic_, strength, ms);
}

}  // namespace mf
