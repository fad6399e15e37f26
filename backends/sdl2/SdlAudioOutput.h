// Plays an AudioMixer through the SDL audio device (stereo float at 44.1 kHz).
#pragma once

#include <cstdint>

namespace mf {

class AudioMixer;

class SdlAudioOutput {
public:
    // Opens the device; Ok() is false (and the game stays silent) when there is none.
    explicit SdlAudioOutput(AudioMixer& mixer);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
    bool Ok() const { return device_ != 0; }

private:
    static void Callback(void* user, std::uint8_t* stream, int len);
    AudioMixer& mixer_;
    std::uint32_t device_ = 0;
};

}  // namespace mf
