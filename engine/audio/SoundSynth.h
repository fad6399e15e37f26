// Renders the game's sounds from their descriptions in data: each clip is a set of tones
// (waveform, pitch sweep, envelope), each music loop a set of note tracks at a tempo.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundClip.h"

namespace mf {

struct SynthTone {
    enum class Wave { Sine, Square, Triangle, Saw, Noise } wave = Wave::Sine;
    float f0 = 440, f1 = 440;  // start and end frequency (Hz), exponential sweep
    float at = 0, dur = 0.1f;  // start time and length (s)
    float vol = 0.3f;
    float attack = 0.005f, release = 0.05f;
    float vibrato = 0, vibratoRate = 6;  // depth as a fraction of the frequency
};

class SoundSynth {
public:
    static SoundClip Render(const std::string& name, const std::vector<SynthTone>& tones);
    // Reads a tone list (a JSON array); on error returns nullopt and sets error (with the path).
    static std::optional<std::vector<SynthTone>> ParseTones(const nlohmann::json& j,
                                                            const std::string& where,
                                                            std::string* error);
    // Music: {"bpm":96,"beats":16,"tracks":[{"wave":"triangle","vol":0.2,"notes":"C4:1 E4:1 R:2"}]}.
    // Notes: NAME[+NAME...]:BEATS, R for a rest; NAME like C4, F#3, Bb5.
    static std::optional<std::vector<SynthTone>> ParseMusic(const nlohmann::json& j,
                                                            const std::string& where,
                                                            std::string* error, float* length);
    static std::optional<float> NoteFrequency(const std::string& note);
};

}  // namespace mf
