// Mixes the game's sound players (each a looping or single clip plus overlapping one-shots)
// and the music player into one stream. The platform's audio thread pulls samples with Mix;
// without an audio device the frame loop calls Advance so clips still end on time.
#pragma once

#include <mutex>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace mf {

class AudioMixer {
public:
    explicit AudioMixer(int players = 0);

    // Player 0.. are created on demand; returns the new player's index.
    int AddPlayer();
    int PlayerCount() const;

    // The player's own clip: replaces what it played.
    void Play(int player, SoundClipPtr clip, bool loop);
    // Played once on top of whatever the player plays.
    void PlayOneShot(int player, SoundClipPtr clip);
    void Stop(int player);  // stops the clip and its one-shots
    bool IsPlaying(int player) const;
    void SetVolume(int player, float volume);
    float Volume(int player) const;
    void SetLoop(int player, bool loop);
    SoundClipPtr Clip(int player) const;
    // Seconds into the player's own clip.
    float Time(int player) const;

    void SetMasterVolume(float v);
    float MasterVolume() const;

    // Adds frames of stereo float samples (interleaved L, R) into out, overwriting it.
    void Mix(float* out, int frames);
    // Moves every player forward without producing sound.
    void Advance(float seconds);

private:
    struct Shot {
        SoundClipPtr clip;
        size_t pos = 0;
    };
    struct Player {
        SoundClipPtr clip;
        size_t pos = 0;
        bool loop = false, playing = false;
        float volume = 1;
        std::vector<Shot> shots;
    };
    void Step(int frames, float* out);

    mutable std::mutex mu_;
    std::vector<Player> players_;
    float master_ = 0.8f;
};

}  // namespace mf
