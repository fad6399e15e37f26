/*
 * Feeds a mixer's sound to the default SDL audio device. The constructor opens and starts it; SDL
 * then calls Callback on its own thread, so the mixer must outlive this object.
 */
#include "backends/sdl2/SdlAudioOutput.h"

#include <SDL2/SDL.h>

#include "engine/Log.h"
#include "engine/audio/AudioMixer.h"

namespace mf {

SdlAudioOutput::SdlAudioOutput(AudioMixer& mixer) : mixer_(mixer) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("no audio: {}", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = SoundClip::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    // With no format changes allowed, SDL converts for the hardware and Callback can rely on
    // stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Warn("no audio device: {}", SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudioOutput::Callback(void* user, std::uint8_t* stream, int len) {
    auto* self = static_cast<SdlAudioOutput*>(user);
    // Bytes become frames of 8 bytes: 8192 give 1024.
    self->mixer_.Mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

}  // namespace mf
