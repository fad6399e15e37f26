/*
 * Loads the list of musics and sounds and plays them through one shared mixer. LoadContent fills
 * the lists, and Init then builds the full names and claims the mixer players, so it has to follow
 * a load before sounds can be found by name. PlayMusic only records a fade, which Update carries
 * out over the next frames, while sounds start at once on an idle player. Update also ends
 * conditional loops and reopens names held back against doubling.
 */
#include "ui/AudioAssistant.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/CollectionUtil.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/audio/SoundSynth.h"

namespace mf {

namespace {
constexpr int kSoundSources = 20;

// Without synthesis the clip holds no samples, only a frame count, so its duration is still known.
// A length above 0 overrides the end of the tones, cutting the clip or padding it with silence.
SoundClipPtr MakeClip(const std::string& name, const std::vector<SynthTone>& tones, float length) {
    SoundClip c;
    if (AudioAssistant::synthesize) {
        c = SoundSynth::Render(name, tones);
    } else {
        float end = 0;
        // The end is the latest finish and not the last tone's: tones at 0.5 for 0.25 and at 0.6
        // for 0.1 give 0.75.
        for (const auto& t : tones) end = std::max(end, t.at + t.dur);
        c.name = name;
        c.frames = size_t(end * SoundClip::kRate) + 1;
    }
    if (length > 0) {
        size_t n = size_t(length * SoundClip::kRate);
        if (!c.samples.empty())
            c.samples.resize(n, 0.0f);
        else
            c.frames = n;
    }
    return std::make_shared<SoundClip>(std::move(c));
}

// Loading and validating share this one path, so both accept the same files. A null target checks
// everything but renders and stores nothing. It stops at the first problem, and entries read
// before that stay in the target, so the lists count only when it returns true.
bool ReadContent(const std::string& dir, AudioAssistant* into, std::string* error) {
    std::string file = dir + "/Audio/Sounds.json";
    std::ifstream in(file);
    if (!in) {
        if (error) *error = file + ": cannot open";
        return false;
    }
    // Exceptions are turned off for the parse, so broken text comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = file + ": not valid JSON";
        return false;
    }
    if (!j.contains("musics") || !j["musics"].is_array() || !j.contains("sounds") ||
        !j["sounds"].is_array()) {
        if (error) *error = file + ": expected lists \"musics\" and \"sounds\"";
        return false;
    }
    // One counter runs through both lists: after two musics with ids 0 and 1, the first sound gets
    // 2.
    int id = 0;
    for (size_t k = 0; k < j["musics"].size(); ++k) {
        const auto& m = j["musics"][k];
        std::string at = "musics[" + std::to_string(k) + "]";
        if (!m.contains("name") || !m["name"].is_string()) {
            if (error) *error = file + ": " + at + ".name: expected a text";
            return false;
        }
        float length = 0;
        std::string err;
        auto tones = SoundSynth::ParseMusic(m.value("music", nlohmann::json()), at + ".music", &err,
                                            &length);
        if (!tones) {
            if (error) *error = file + ": " + err;
            return false;
        }
        if (into) {
            AudioAssistant::Music mu;
            mu.name = m["name"].get<std::string>();
            mu.path = m.value("path", "");
            mu.track = MakeClip(mu.name, *tones, length);
            mu.id = id++;
            into->musics.push_back(std::move(mu));
        }
    }
    for (size_t k = 0; k < j["sounds"].size(); ++k) {
        const auto& s = j["sounds"][k];
        std::string at = "sounds[" + std::to_string(k) + "]";
        if (!s.contains("name") || !s["name"].is_string() || !s.contains("clips") ||
            !s["clips"].is_array()) {
            if (error)
                *error = file + ": " + at + ": expected a text \"name\" and a list \"clips\"";
            return false;
        }
        AudioAssistant::Sound so;
        so.name = s["name"].get<std::string>();
        so.path = s.value("path", "");
        so.id = id++;
        for (size_t c = 0; c < s["clips"].size(); ++c) {
            std::string err;
            auto tones = SoundSynth::ParseTones(s["clips"][c],
                                                at + ".clips[" + std::to_string(c) + "]", &err);
            if (!tones) {
                if (error) *error = file + ": " + err;
                return false;
            }
            if (into) so.clips.push_back(MakeClip(so.name, *tones, 0));
        }
        if (into) into->sounds.push_back(std::move(so));
    }
    // The names the game's own operations play must be there.
    auto has = [&j](const char* list, std::string_view name) {
        // An entry with a path does not count. Init would name it "path/name", and FindSound would
        // not match it by the bare name.
        for (const auto& e : j[list])
            if (e.contains("name") && e["name"].is_string() &&
                e["name"].get<std::string>() == name && e.value("path", "").empty())
                return true;
        return false;
    };
    for (const char* m : {"Menu", "Battle"})
        if (!has("musics", m)) {
            if (error) *error = file + ": musics: no music named \"" + m + "\" (the game plays it)";
            return false;
        }
    for (std::string_view s : AudioAssistant::kGameSounds)
        if (!has("sounds", s)) {
            if (error)
                *error = file + ": sounds: no sound named \"" + std::string(s) +
                         "\" (the game plays it)";
            return false;
        }
    return true;
}
}  // namespace

AudioMixer& AudioAssistant::Mixer() {
    // Made on first use and shared by all instances, so a player index means the same mixer
    // everywhere.
    static AudioMixer mixer;
    return mixer;
}

AudioAssistant::AudioAssistant() {
    // The newest instance becomes the main one.
    main = this;
}

AudioAssistant::~AudioAssistant() {
    // An older instance that goes away later must not clear the pointer of the one that replaced
    // it.
    if (main == this) main = nullptr;
}

bool AudioAssistant::LoadContent(const std::string& dir, std::string* error) {
    musics.clear();
    sounds.clear();
    return ReadContent(dir, this, error);
}

bool AudioAssistant::ValidateContent(const std::string& dir, std::string* error) {
    return ReadContent(dir, nullptr, error);
}

void AudioAssistant::Init() {
    for (auto& m : musics) m.fullName = m.path.empty() ? m.name : m.path + "/" + m.name;
    for (auto& s : sounds) s.fullName = s.path.empty() ? s.name : s.path + "/" + s.name;
    AudioMixer& mx = Mixer();
    // Players are claimed only once, so Init can run again after a reload without taking more of
    // them.
    if (musicSource < 0) musicSource = mx.AddPlayer();
    if (soundSources.empty())
        for (int k = 0; k < kSoundSources; ++k) soundSources.push_back(mx.AddPlayer());
    mixTimer_ = 0;
    initDone_ = true;
    // Writes the saved levels back unchanged, for the sake of applying them to the players just
    // claimed.
    SetMusicVolume(musicVolume());
    SetSoundVolume(soundVolume());
}

float AudioAssistant::musicVolume() const {
    return Prefs::main().GetFloat("Music Volume", 1.0f);
}
float AudioAssistant::soundVolume() const {
    return Prefs::main().GetFloat("SFX Volume", 1.0f);
}

void AudioAssistant::SetMusicVolume(float v) {
    Prefs::main().SetFloat("Music Volume", v);
    // During a fade Update sets the level every frame from the saved volume, so the new value is
    // picked up there without a jump.
    if (musicSource >= 0 && !fade_.active) Mixer().SetVolume(musicSource, v);
}

void AudioAssistant::SetSoundVolume(float v) {
    Prefs::main().SetFloat("SFX Volume", v);
    for (int p : soundSources) Mixer().SetVolume(p, v);
}

// Returns the track's length, or 0 when nothing new starts. The name is remembered before the
// search, so asking again for the same music leaves it running and does not restart it.
float AudioAssistant::PlayMusic(const std::string& name) {
    if (name == currentMusic) return 0;
    currentMusic = name;
    for (const auto& m : musics) {
        if (m.name != name) continue;
        if (musicSource < 0) return 0;
        fade_ = {};
        fade_.active = true;
        // The fade-out is skipped when nothing is playing, and the new track then starts on the
        // next Update.
        fade_.out = Mixer().Clip(musicSource) && Mixer().IsPlaying(musicSource) ? 0.1f : 0.0f;
        fade_.next = m.track;
        fade_.hasNext = true;
        return m.track ? m.track->Length() : 0;
    }
    return 0;
}

void AudioAssistant::StopMusic() {
    fade_ = {};
    if (musicSource >= 0) Mixer().Stop(musicSource);
    currentMusic.clear();
}

const AudioAssistant::Sound* AudioAssistant::FindSound(std::string_view name) const {
    for (const auto& s : sounds)
        if (s.fullName == name) return &s;
    return nullptr;
}

int AudioAssistant::IdlePlayer() const {
    for (int p : soundSources)
        if (!Mixer().IsPlaying(p)) return p;
    // With all players busy the first one is used again; -1 means Init has not claimed any yet.
    return soundSources.empty() ? -1 : soundSources.front();
}

float AudioAssistant::PlaySound(std::string_view name) {
    const Sound* s = FindSound(name);
    if (!s || s->clips.empty()) {
        // The insert succeeds only the first time, so each missing name is warned about once.
        if (missingWarned_.insert(std::string(name)).second)
            Log::Warn("no sound named \"{}\" in Audio/Sounds.json", name);
        return 0;
    }
    // A name already started since the last clearing is dropped, so ten equal events in one frame
    // give one sound and not a tenfold loud one.
    if (mixBuffer.count(name)) return 0;
    mixBuffer.insert(std::string(name));
    // The size is passed as the upper bound, so RandomInt has to leave it out for the index to
    // stay in range.
    const SoundClipPtr& clip = s->clips[size_t(CollectionUtil::RandomInt(0, int(s->clips.size())))];
    const float length = PlaySound(clip);
    if (length > 0) started_.emplace_back(name);
    return length;
}

float AudioAssistant::PlaySound(const SoundClipPtr& clip) {
    if (!clip) return 0;
    int p = IdlePlayer();
    if (p < 0) return 0;
    Mixer().PlayOneShot(p, clip);
    return clip->Length();
}

// Loops a sound for as long as the condition holds; Update asks it every frame and stops the
// player. The same holding back of repeated names applies as in PlaySound, but an unknown name is
// passed over silently.
void AudioAssistant::PlaySoundWhile(std::string_view name, std::function<bool()> cond) {
    const Sound* s = FindSound(name);
    if (!s || s->clips.empty() || mixBuffer.count(name)) return;
    mixBuffer.insert(std::string(name));
    int p = IdlePlayer();
    if (p < 0) return;
    Mixer().Play(p, s->clips[size_t(CollectionUtil::RandomInt(0, int(s->clips.size())))], true);
    whiles_.push_back({p, std::move(cond)});
    started_.emplace_back(name);
}

void AudioAssistant::Update() {
    float dt = Time::unscaledDeltaTime();
    if (initDone_) {
        mixTimer_ += dt;
        // The whole buffer is emptied at once and names have no timers of their own, so a name may
        // come back sooner than the full delay if it was added late in the interval.
        if (mixTimer_ >= mixBufferClearDelay) {
            mixBuffer.clear();
            mixTimer_ = 0;
        }
    }
    AudioMixer& mx = Mixer();
    if (fade_.active && musicSource >= 0) {
        float vol = musicVolume();
        // The fade has three stages, one per frame at most: the old track goes down while out is
        // above 0, then the tracks are swapped at volume 0, then the new one comes up.
        if (fade_.out > 0) {
            fade_.out -= dt;
            mx.SetVolume(musicSource, std::max(fade_.out, 0.0f) * vol);
        } else if (fade_.in < 0) {
            if (fade_.next)
                mx.Play(musicSource, fade_.next, true);
            else
                mx.Stop(musicSource);
            fade_.in = 0;
            mx.SetVolume(musicSource, 0);
        } else {
            fade_.in += dt;
            if (fade_.in < 0.3f) {
                // The seconds passed serve directly as the share of the volume: 0.15 seconds in,
                // the level is 0.15 of vol. At 0.3 it is set to the full vol and the fade ends.
                mx.SetVolume(musicSource, fade_.in * vol);
            } else {
                mx.SetVolume(musicSource, vol);
                fade_ = {};
            }
        }
    }
    for (auto it = whiles_.begin(); it != whiles_.end();) {
        // An empty condition counts as false, so such a loop ends at the next Update.
        if (!it->cond || !it->cond()) {
            mx.Stop(it->player);
            // The player goes back to the common pool, and the loop flag must not carry over to
            // the next sound on it.
            mx.SetLoop(it->player, false);
            it = whiles_.erase(it);
        } else {
            ++it;
        }
    }
    // With no audio device the frames move the mixer on, so clips run out and their players become
    // idle again.
    if (!deviceAttached) mx.Advance(dt);
}

}  // namespace mf
