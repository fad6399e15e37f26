/*
 * Answers the advertising side from the live user store and clock, and brackets an advertisement
 * with a pause and a resume that share covered_ and master_, so a repeated pause or a stray resume
 * does nothing.
 */
#include "ui/GameAdsHost.h"

#include "engine/Time.h"
#include "player/User.h"
#include "services/IAudio.h"
#include "ui/AudioAssistant.h"
#include "ui/Popup.h"
#include "ui/PopupManager.h"

namespace mf {

int GameAdsHost::PlayingLevel() const {
    User& u = User::Instance();
    return u.userData ? u.Item(ItemID::PlayingLevel) : 0;
}

int GameAdsHost::CheatAds() const {
    User& u = User::Instance();
    return u.userData ? u.Item(ItemID::cheatAds) : 0;
}

double GameAdsHost::GameTime() const {
    return Time::time();
}

void GameAdsHost::PauseForAd() {
    if (covered_) return;
    covered_ = true;
    Time::SetTimeScale(0);
    // Read before the mixer is silenced: a second pass through here would save 0 and the resume
    // would restore silence.
    master_ = AudioAssistant::Mixer().MasterVolume();
    AudioAssistant::Mixer().SetMasterVolume(0);
}

void GameAdsHost::ResumeAfterAd() {
    if (!covered_) return;
    covered_ = false;
    AudioAssistant::Mixer().SetMasterVolume(master_);
    bool popupPauses = false;
    if (PopupManager* m = PopupManager::Instance())
        for (Popup* p : m->GetOpeningPopups()) popupPauses = popupPauses || p->isPause;
    // One open popup with isPause is enough to keep the time scale at 0.
    Time::SetTimeScale(popupPauses ? 0.0f : Time::runScale());
}

void GameAdsHost::PlaySound(std::string_view name) {
    audio_.PlaySound(name);
}

}  // namespace mf
