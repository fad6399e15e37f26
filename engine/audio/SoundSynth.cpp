/*
 * Turns JSON descriptions into tones and tones into samples. ParseTones reads each tone's fields
 * directly, while ParseMusic walks tracks of note text, converts names through NoteFrequency and
 * beats to seconds, and yields the same kind of tone list. Render then adds the tones of a list
 * into one mono clip, so overlapping tones and chords need no special case. The parsers stop at
 * the first problem and return nullopt, with the path of the bad entry in error when the caller
 * passed one.
 */
#include "engine/audio/SoundSynth.h"

#include "engine/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace mf {

namespace {
constexpr float kPi = 3.14159265358979f;

// Names must match exactly, in lower case. An unknown one gives nullopt so that each caller can
// report it with its own path.
std::optional<SynthTone::Wave> WaveFromName(const std::string& s) {
    if (s == "sine") return SynthTone::Wave::Sine;
    if (s == "square") return SynthTone::Wave::Square;
    if (s == "triangle") return SynthTone::Wave::Triangle;
    if (s == "saw") return SynthTone::Wave::Saw;
    if (s == "noise") return SynthTone::Wave::Noise;
    return std::nullopt;
}
}  // namespace

SoundClip SoundSynth::Render(const std::string& name, const std::vector<SynthTone>& tones) {
    SoundClip clip;
    clip.name = name;
    float end = 0;
    for (const auto& t : tones) end = std::max(end, t.at + t.dur);
    // The extra sample means the clip has samples even for an empty tone list, and leaves room for
    // the truncation of times to frames.
    clip.samples.assign(size_t(end * SoundClip::kRate) + 1, 0.0f);
    // The noise generator is seeded from the clip's name, so rendering the same name and tones
    // again gives the same noise. Its state runs on from one tone to the next.
    std::uint32_t noise = 0x12345678u;
    for (char c : name) noise = noise * 31u + std::uint32_t(c);
    for (const auto& t : tones) {
        size_t start = size_t(t.at * SoundClip::kRate);
        size_t n = size_t(t.dur * SoundClip::kRate);
        // Counted in cycles, from 0 up to 1, and accumulated per sample. Computing it as frequency
        // times time would make the wave jump whenever a glide or vibrato changes the frequency.
        double phase = 0;
        float held = 0;
        for (size_t k = 0; k < n && start + k < clip.samples.size(); ++k) {
            float tt = float(k) / SoundClip::kRate;
            float u = t.dur > 0 ? tt / t.dur : 0;
            // A glide from f0 to f1; a held pitch (every note of a music) needs no power.
            const bool glide = t.f0 > 0 && t.f1 > 0 && t.f1 != t.f0;
            // The power makes equal times cover equal musical intervals: from 440 to 880 Hz the
            // halfway point is about 622 Hz, not 660.
            float f = glide ? t.f0 * std::pow(t.f1 / t.f0, u) : t.f0;
            // A depth of 0.02 swings 440 Hz between 431.2 and 448.8.
            if (t.vibrato > 0) f *= 1.0f + t.vibrato * std::sin(2 * kPi * t.vibratoRate * tt);
            double prev = phase;
            phase += double(f) / SoundClip::kRate;
            phase -= std::floor(phase);
            float ph = float(phase), v = 0;
            switch (t.wave) {
                case SynthTone::Wave::Sine:
                    v = std::sin(2 * kPi * ph);
                    break;
                case SynthTone::Wave::Square:
                    // Square and saw peak at 0.7, where sine and triangle reach 1.
                    v = ph < 0.5f ? 0.7f : -0.7f;
                    break;
                case SynthTone::Wave::Triangle:
                    // Starts at 1 for phase 0, falls through 0 at 0.25 to -1 at 0.5, then climbs
                    // back.
                    v = 4 * std::fabs(ph - 0.5f) - 1;
                    break;
                case SynthTone::Wave::Saw:
                    v = (2 * ph - 1) * 0.7f;
                    break;
                case SynthTone::Wave::Noise:
                    // The phase is smaller than before only when it has just wrapped. Until the
                    // first wrap held is still 0, so a noise tone is silent for its first cycle.
                    if (phase < prev) {  // a new random level once per cycle: pitched noise
                        noise = noise * 1664525u + 1013904223u;
                        // Takes the upper 24 bits, which a float holds exactly, and maps them to
                        // the range from -1 up to but not including 1.
                        held = float(noise >> 8) / float(1u << 24) * 2 - 1;
                    }
                    v = held;
                    break;
            }
            float env = 1;
            if (tt < t.attack) env = tt / std::max(t.attack, 1e-4f);
            float left = t.dur - tt;
            // Multiplied into the attack rather than replacing it, so a tone too short for both
            // ramps still rises and falls. With dur 0.1 and release 0.05, the time 0.075 has 0.025
            // left and gives 0.5.
            if (left < t.release) env *= std::max(left, 0.0f) / std::max(t.release, 1e-4f);
            clip.samples[start + k] += v * env * t.vol;
        }
    }
    // Clamped only after all tones are summed: loud overlaps are cut at full level, not scaled
    // down.
    for (float& s : clip.samples) s = std::clamp(s, -1.0f, 1.0f);
    return clip;
}

std::optional<std::vector<SynthTone>> SoundSynth::ParseTones(const nlohmann::json& j,
                                                             const std::string& where,
                                                             std::string* error) {
    if (!j.is_array() || j.empty()) {
        if (error) *error = where + ": expected a non-empty list of tones";
        return std::nullopt;
    }
    std::vector<SynthTone> out;
    for (size_t k = 0; k < j.size(); ++k) {
        const auto& e = j[k];
        std::string at = where + "[" + std::to_string(k) + "]";
        if (!e.is_object()) {
            if (error) *error = at + ": expected an object";
            return std::nullopt;
        }
        SynthTone t;
        if (e.contains("wave")) {
            auto w =
                e["wave"].is_string() ? WaveFromName(e["wave"].get<std::string>()) : std::nullopt;
            if (!w) {
                if (error) *error = at + ".wave: expected sine, square, triangle, saw or noise";
                return std::nullopt;
            }
            t.wave = *w;
        }
        // A negative value marks the end pitch as not given; after the fields are read such a tone
        // takes f0 and holds its pitch.
        t.f1 = -1;
        for (auto [key, ptr] : {std::pair{"f0", &t.f0},
                                {"f1", &t.f1},
                                {"at", &t.at},
                                {"dur", &t.dur},
                                {"vol", &t.vol},
                                {"attack", &t.attack},
                                {"release", &t.release},
                                {"vibrato", &t.vibrato},
                                {"vibratoRate", &t.vibratoRate}})
            if (!JsonReader::ReadField(e, key, *ptr, at, error)) return std::nullopt;
        if (t.f1 < 0) t.f1 = t.f0;
        if (t.dur <= 0 || t.dur > 30 || t.at < 0) {
            if (error) *error = at + ": dur must be in (0, 30] and at >= 0";
            return std::nullopt;
        }
        out.push_back(t);
    }
    return out;
}

// Accepts a letter in either case, an optional # or b, and exactly one octave digit, so C10 is
// refused. A4 gives (4 + 1) * 12 + 9 = 69 and so 440 Hz; C4 gives 60, about 261.6 Hz.
std::optional<float> SoundSynth::NoteFrequency(const std::string& n) {
    // Semitones above C, because the octave number changes at C and not at A.
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (n.size() < 2) return std::nullopt;
    char l = char(std::toupper(static_cast<unsigned char>(n[0])));
    if (l < 'A' || l > 'G') return std::nullopt;
    int s = semis[l - 'A'];
    size_t k = 1;
    // An accidental may leave the octave: Cb4 gives s = -1 and number 59, the same pitch as B3.
    // Only the second character is read as a flat, so "bb4" is B flat.
    if (n[k] == '#')
        ++s, ++k;
    else if (n[k] == 'b')
        --s, ++k;
    if (k >= n.size() || !std::isdigit(static_cast<unsigned char>(n[k]))) return std::nullopt;
    int octave = n[k] - '0';
    if (k + 1 != n.size()) return std::nullopt;
    int midi = (octave + 1) * 12 + s;
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

std::optional<std::vector<SynthTone>> SoundSynth::ParseMusic(const nlohmann::json& j,
                                                             const std::string& where,
                                                             std::string* error, float* length) {
    if (!j.is_object() || !j.contains("tracks") || !j["tracks"].is_array()) {
        if (error) *error = where + ": expected an object with a list \"tracks\"";
        return std::nullopt;
    }
    float bpm = 100, beats = 0;
    if (!JsonReader::ReadField(j, "bpm", bpm, where, error) ||
        !JsonReader::ReadField(j, "beats", beats, where, error))
        return std::nullopt;
    if (bpm <= 0) {
        if (error) *error = where + ".bpm: must be above 0";
        return std::nullopt;
    }
    // Seconds per beat: 96 bpm gives 0.625. Positions below are counted in beats and multiplied by
    // this only when a tone is made.
    float beat = 60.0f / bpm, longest = 0;
    std::vector<SynthTone> out;
    for (size_t ti = 0; ti < j["tracks"].size(); ++ti) {
        const auto& tr = j["tracks"][ti];
        std::string at = where + ".tracks[" + std::to_string(ti) + "]";
        if (!tr.is_object() || !tr.contains("notes") || !tr["notes"].is_string()) {
            if (error) *error = at + ": expected an object with a text \"notes\"";
            return std::nullopt;
        }
        SynthTone base;
        base.wave = SynthTone::Wave::Triangle;
        base.attack = 0.01f;
        if (tr.contains("wave")) {
            auto w =
                tr["wave"].is_string() ? WaveFromName(tr["wave"].get<std::string>()) : std::nullopt;
            if (!w) {
                if (error) *error = at + ".wave: unknown waveform";
                return std::nullopt;
            }
            base.wave = *w;
        }
        // The share of its length that a note sounds. The next note still starts after the full
        // length, so values below 1 leave a gap.
        float legato = 0.9f;
        if (!JsonReader::ReadField(tr, "vol", base.vol, at, error) ||
            !JsonReader::ReadField(tr, "legato", legato, at, error))
            return std::nullopt;
        std::istringstream ss(tr["notes"].get<std::string>());
        std::string tok;
        float t = 0;
        while (ss >> tok) {
            auto colon = tok.find(':');
            float len = 1;
            // Without a colon this is the whole token, and the length stays at one beat.
            std::string names = tok.substr(0, colon);
            if (colon != std::string::npos) {
                try {
                    len = std::stof(tok.substr(colon + 1));
                } catch (...) {
                    // Text that is not a number ends in the same error as a zero or negative
                    // length.
                    len = -1;
                }
            }
            if (len <= 0) {
                if (error) *error = at + ".notes: bad length in \"" + tok + "\"";
                return std::nullopt;
            }
            if (names != "R") {
                std::istringstream ns(names);
                std::string one;
                // The notes of a chord become separate tones with the same start and length:
                // C4+E4+G4 adds three.
                while (std::getline(ns, one, '+')) {
                    auto f = NoteFrequency(one);
                    if (!f) {
                        if (error) *error = at + ".notes: unknown note \"" + one + "\"";
                        return std::nullopt;
                    }
                    SynthTone tone = base;
                    tone.f0 = tone.f1 = *f;
                    tone.at = t * beat;
                    tone.dur = len * beat * legato;
                    // At most half the tone, so short notes are not all fade. At 96 bpm a one-beat
                    // note sounds 0.5625 s and gets 0.12, a quarter-beat note sounds about 0.14 s
                    // and gets about 0.07.
                    tone.release = std::min(0.12f, tone.dur * 0.5f);
                    out.push_back(tone);
                }
            }
            t += len;
        }
        longest = std::max(longest, t);
    }
    // Counts the rests and gaps after the last tone, which Render's clip does not cover. beats can
    // only lengthen the music: 16 against a longest track of 12 gives 16 beats, 10 s at 96 bpm.
    if (length) *length = std::max(beats, longest) * beat;
    return out;
}

}  // namespace mf
