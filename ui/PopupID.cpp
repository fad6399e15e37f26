/*
 * Maps a popup id to its name as text. The macro writes both the case and the string from one
 * word, so the two cannot differ; an id without a line here comes out as "Unknown".
 */
#include "ui/PopupID.h"

namespace mf {

// The views point at string literals, so they stay valid for the whole run.
std::string_view PopupIDName(PopupID id) {
    switch (id) {
#define MF_POPUP(n) \
    case PopupID::n: return #n;
        MF_POPUP(PopupSetting)
        MF_POPUP(PopupShop)
        MF_POPUP(PopupLoading)
        MF_POPUP(PopupDailyReward)
        MF_POPUP(PopupSpin)
        MF_POPUP(PopupNotice)
        MF_POPUP(PopupCard)
        MF_POPUP(PopupConQua)
        MF_POPUP(PopupNewCharacter)
        MF_POPUP(PopupNewMap)
        MF_POPUP(PopupEvolve)
        MF_POPUP(PopupEvovleDone)
        MF_POPUP(PopupUpLevelHero)
        MF_POPUP(PopupHero)
        MF_POPUP(PopupCheat)
        MF_POPUP(PopupUnlockSkill)
        MF_POPUP(PopupBonusLevel)
        MF_POPUP(PopupCollection)
        MF_POPUP(PopupSpinCard)
        MF_POPUP(PopupClaimItem)
        MF_POPUP(PopupChallengeMode)
        MF_POPUP(None)
        MF_POPUP(PopupGDPR)
#undef MF_POPUP
    }
    return "Unknown";
}

}  // namespace mf
