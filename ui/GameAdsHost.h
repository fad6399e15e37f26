// The running game as the advertising manager sees it: the player's level and developer counter
// from the store, the scaled game clock, the "Rewarded" sound, and covering the game while a
// full-screen advertisement shows. The cover sets the time scale to 0 and silences the mixer;
// it never writes the player's music and sound settings, so nothing about it is saved.
#pragma once

#include "services/IAdsHost.h"

namespace mf {

class IAudio;

class GameAdsHost final : public IAdsHost {
public:
    explicit GameAdsHost(IAudio& audio) : audio_(audio) {}

    int PlayingLevel() const override;
    int CheatAds() const override;
    double GameTime() const override;
    void PauseForAd() override;
    void ResumeAfterAd() override;
    void PlaySound(std::string_view name) override;

private:
    IAudio& audio_;
    bool covered_ = false;
    float master_ = 1;
};

}  // namespace mf
