#pragma once

// The game's sounds and music as the match, the purchase, the battle and the popups ask for
// them: by name, the names the content gives them. The window's version plays through the mixer;
// NullAudio is chosen on purpose where nothing should sound, RecordingAudio where a test listens.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

class IAudio {
public:
    virtual ~IAudio() = default;
    // Opens the player's volumes and the sound sources, once at start-up before any sound.
    virtual void Start() = 0;
    virtual void PlaySound(std::string_view name) = 0;
    // A looping sound that stops on the first frame its condition is false. The condition may
    // outlive its caller: hold the caller by a weak reference in it.
    virtual void PlaySoundWhile(std::string_view name, std::function<bool()> whileCondition) = 0;
    virtual void PlayMusic(std::string_view name) = 0;
    virtual void StopMusic() = 0;
    // The player's volumes (0 silent, 1 full), kept for the next start.
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetSoundVolume(float volume) = 0;
};

class NullAudio final : public IAudio {
public:
    void Start() override {}
    void PlaySound(std::string_view) override {}
    void PlaySoundWhile(std::string_view, std::function<bool()>) override {}
    void PlayMusic(std::string_view) override {}
    void StopMusic() override {}
    void SetMusicVolume(float) override {}
    void SetSoundVolume(float) override {}
};

// Keeps every request in order ("music:NAME" and "music:stop" for the music, "volume:music=V"
// and "volume:sound=V" for the volumes).
class RecordingAudio final : public IAudio {
public:
    std::vector<std::string> played;
    int starts = 0;

    void Start() override { ++starts; }
    void PlaySound(std::string_view name) override { played.emplace_back(name); }
    void PlaySoundWhile(std::string_view name, std::function<bool()>) override {
        played.emplace_back(name);
    }
    void PlayMusic(std::string_view name) override {
        played.push_back("music:" + std::string(name));
    }
    void StopMusic() override { played.emplace_back("music:stop"); }
    void SetMusicVolume(float v) override { played.push_back("volume:music=" + Volume(v)); }
    void SetSoundVolume(float v) override { played.push_back("volume:sound=" + Volume(v)); }

private:
    static std::string Volume(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};

}  // namespace mf
