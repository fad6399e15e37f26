// The game's audio player: music tracks and sound effects by name, with stored music and effect
// volumes, a cross-fade between tracks, 20 reused effect players, and a short window in which
// a burst of the same sound plays once.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundClip.h"

namespace mf {

class AudioAssistant : public Component {
public:
    struct Music {
        std::string name, path, fullName;
        SoundClipPtr track;
        int id = 0;
    };
    struct Sound {
        std::string name, path, fullName;
        std::vector<SoundClipPtr> clips;
        int id = 0;
    };

    std::vector<Music> musics;
    std::vector<Sound> sounds;
    int musicSource = -1;
    std::vector<int> soundSources;
    std::string currentMusic;

    // The sounds the game's own operations play by name (the content must have each).
    static constexpr std::string_view kGameSounds[] = {
        "BtnClick",  "BtnSelect",  "Coin",        "Popup",
        "Shoot",     "Spawn",      "SpawnQua",    "RocketExplosion",
        "NewHero",   "UnlockHero", "UpgradeHero", "PopupEvovleDone",
        "LuckySpin", "Rewarded",   "Win",         "Lose",
        "Death",     "Wind",       "ICE",         "BALL",
        "GUN_Shoot", "GUN_Hit",    "CAB_Run",     "CAB_Beep"};

    static inline std::set<std::string, std::less<>> mixBuffer;
    static constexpr float mixBufferClearDelay = 0.1f;

    static inline AudioAssistant* main = nullptr;
    // The process-wide mixer the platform's audio device plays.
    static AudioMixer& Mixer();
    // Whether a device pulls the mixer (else the assistant advances it itself).
    static inline bool deviceAttached = false;
    // Whether sounds are synthesised (off in headless runs: clips are silent of the same length).
    static inline bool synthesize = true;

    AudioAssistant();
    ~AudioAssistant() override;

    // Reads assets/Audio/Sounds.json into musics and sounds; false with a message naming the
    // file, the place in it and the reason.
    bool LoadContent(const std::string& assetsDir, std::string* error);
    static bool ValidateContent(const std::string& assetsDir, std::string* error);

    void Init();
    float musicVolume() const;
    void SetMusicVolume(float v);
    float soundVolume() const;
    void SetSoundVolume(float v);

    float PlayMusic(const std::string& musicName);
    void StopMusic();
    float PlaySound(std::string_view name);
    float PlaySound(const SoundClipPtr& clip);
    void PlaySoundWhile(std::string_view name, std::function<bool()> whileCondition);
    // The names of the sounds started since the last ForgetStarted, in order (the harness's
    // `sounds`).
    const std::vector<std::string>& started() const { return started_; }
    void ForgetStarted() { started_.clear(); }

    // PlaySound on the running assistant, if any.
    static float Play(std::string_view name) { return main ? main->PlaySound(name) : 0.0f; }

    void Update() override;

private:
    int IdlePlayer() const;
    const Sound* FindSound(std::string_view fullName) const;

    struct Fade {
        bool active = false;
        float out = 0;  // fade-out time left
        float in = -1;  // fade-in counter (-1: not started)
        SoundClipPtr next;
        bool hasNext = false;
    } fade_;
    struct WhileEntry {
        int player;
        std::function<bool()> cond;
    };
    std::vector<WhileEntry> whiles_;
    std::vector<std::string> started_;
    std::set<std::string, std::less<>> missingWarned_;
    float mixTimer_ = 0;
    bool initDone_ = false;
};

}  // namespace mf
