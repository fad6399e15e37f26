/*
 * Keeps a list of players behind one mutex and sums their clips and one-shots into interleaved
 * stereo. The public methods take the lock themselves, then Mix and Advance both run Step, which
 * takes none and counts on theirs, since the mutex is not recursive. Mix gives Step a buffer to
 * add into, Advance gives it null so that only positions move. A player index out of range is
 * ignored or answered with a neutral value.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace mf {

AudioMixer::AudioMixer(int players) { players_.resize(size_t(std::max(players, 0))); }

int AudioMixer::AddPlayer() {
    std::lock_guard lock(mu_);
    players_.emplace_back();
    return int(players_.size()) - 1;
}

int AudioMixer::PlayerCount() const {
    std::lock_guard lock(mu_);
    return int(players_.size());
}

void AudioMixer::Play(int p, SoundClipPtr clip, bool loop) {
    std::lock_guard lock(mu_);
    if (p < 0 || p >= int(players_.size())) return;
    auto& pl = players_[size_t(p)];
    pl.clip = std::move(clip);
    pl.pos = 0;
    pl.loop = loop;
    // A null or empty clip still replaces the old one but leaves the player stopped. One-shots
    // already sounding go on.
    pl.playing = pl.clip && pl.clip->Frames() > 0;
}

void AudioMixer::PlayOneShot(int p, SoundClipPtr clip) {
    std::lock_guard lock(mu_);
    if (p < 0 || p >= int(players_.size()) || !clip || clip->Frames() == 0) return;
    players_[size_t(p)].shots.push_back({std::move(clip), 0});
}

void AudioMixer::Stop(int p) {
    std::lock_guard lock(mu_);
    if (p < 0 || p >= int(players_.size())) return;
    auto& pl = players_[size_t(p)];
    // The clip itself stays, so Clip still returns it and Time reads 0.
    pl.playing = false;
    pl.pos = 0;
    pl.shots.clear();
}

bool AudioMixer::IsPlaying(int p) const {
    std::lock_guard lock(mu_);
    if (p < 0 || p >= int(players_.size())) return false;
    const auto& pl = players_[size_t(p)];
    return pl.playing || !pl.shots.empty();
}

void AudioMixer::SetVolume(int p, float v) {
    std::lock_guard lock(mu_);
    if (p >= 0 && p < int(players_.size())) players_[size_t(p)].volume = std::clamp(v, 0.0f, 1.0f);
}

float AudioMixer::Volume(int p) const {
    std::lock_guard lock(mu_);
    return p >= 0 && p < int(players_.size()) ? players_[size_t(p)].volume : 0.0f;
}

void AudioMixer::SetLoop(int p, bool loop) {
    std::lock_guard lock(mu_);
    if (p >= 0 && p < int(players_.size())) players_[size_t(p)].loop = loop;
}

SoundClipPtr AudioMixer::Clip(int p) const {
    std::lock_guard lock(mu_);
    return p >= 0 && p < int(players_.size()) ? players_[size_t(p)].clip : nullptr;
}

float AudioMixer::Time(int p) const {
    std::lock_guard lock(mu_);
    return p >= 0 && p < int(players_.size()) ? float(players_[size_t(p)].pos) / SoundClip::kRate : 0.0f;
}

void AudioMixer::SetMasterVolume(float v) {
    std::lock_guard lock(mu_);
    master_ = std::clamp(v, 0.0f, 1.0f);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(mu_);
    return master_;
}

// The caller must hold mu_. A null out means a silent advance.
void AudioMixer::Step(int frames, float* out) {
    for (auto& pl : players_) {
        if (pl.playing && pl.clip) {
            const auto& s = pl.clip->samples;
            const size_t len = pl.clip->Frames();
            if (!out) {  // silent advance: jump
                pl.pos += size_t(frames);
                if (pl.pos >= len) {
                    // Keeps the overshoot so a loop stays in time: position 90 plus 30 frames in a
                    // clip of 100 gives 120, then 20.
                    if (pl.loop) pl.pos %= std::max<size_t>(len, 1);
                    else pl.playing = false;
                }
            }
            for (int f = 0; f < frames && out; ++f) {
                // Tested before the sample is read, so pos is in range below. A clip that ends
                // exactly with the buffer is therefore marked stopped only by the next Step.
                if (pl.pos >= len) {
                    if (!pl.loop) {
                        pl.playing = false;
                        break;
                    }
                    pl.pos = 0;
                }
                if (out && !s.empty()) {
                    float v = s[pl.pos] * pl.volume * master_;
                    out[2 * f] += v;
                    out[2 * f + 1] += v;
                }
                ++pl.pos;
            }
        }
        for (auto& shot : pl.shots) {
            const auto& s = shot.clip->samples;
            // Cannot wrap below zero: empty shots are refused by PlayOneShot and finished ones are
            // erased at the end of each Step.
            size_t n = std::min(shot.clip->Frames() - shot.pos, size_t(frames));
            if (out && !s.empty())
                for (size_t f = 0; f < n; ++f) {
                    float v = s[shot.pos + f] * pl.volume * master_;
                    out[2 * f] += v;
                    out[2 * f + 1] += v;
                }
            shot.pos += n;
        }
        std::erase_if(pl.shots, [](const Shot& s) { return s.pos >= s.clip->Frames(); });
    }
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(mu_);
    Step(frames, out);
    // Two full-level players at master 0.8 sum to 1.6, which comes out near 0.92, while quiet sums
    // pass almost unchanged.
    for (int k = 0; k < 2 * frames; ++k) out[k] = std::tanh(out[k]);  // soft limit
}

void AudioMixer::Advance(float seconds) {
    std::lock_guard lock(mu_);
    // Truncates to whole frames, so 0.0001 s moves 4 frames, not 4.41; negative time counts as
    // none.
    Step(std::max(0, int(seconds * SoundClip::kRate)), nullptr);
}

}  // namespace mf
