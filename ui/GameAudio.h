#pragma once

// The audio service of the game: every sound and music request goes to the audio assistant kept
// across scenes (the mixer the window's device plays, or that headless runs advance).

#include "services/IAudio.h"

namespace mf {

class AudioAssistant;

class GameAudio final : public IAudio {
public:
    void Start() override;
    void PlaySound(std::string_view name) override;
    void PlaySoundWhile(std::string_view name, std::function<bool()> whileCondition) override;
    void PlayMusic(std::string_view name) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void SetSoundVolume(float volume) override;

private:
    AudioAssistant* Assistant();
    bool warned_ = false;
};

}  // namespace mf
