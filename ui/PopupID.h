// The identifiers of the game's popups (fixed values; the gaps are reserved).
#pragma once

#include <cstdint>
#include <string_view>

namespace mf {

enum class PopupID : std::int32_t {
    PopupSetting = 8,
    PopupShop = 9,
    PopupLoading = 15,
    PopupDailyReward = 20,
    PopupSpin = 21,
    PopupNotice = 39,
    PopupCard = 42,
    PopupConQua = 43,
    PopupNewCharacter = 44,
    PopupNewMap = 45,
    PopupEvolve = 46,
    PopupEvovleDone = 47,
    PopupUpLevelHero = 48,
    PopupHero = 49,
    PopupCheat = 50,
    PopupUnlockSkill = 51,
    PopupBonusLevel = 52,
    PopupCollection = 54,
    PopupSpinCard = 55,
    PopupClaimItem = 57,
    PopupChallengeMode = 58,
    None = 59,
    PopupGDPR = 999999,
};

std::string_view PopupIDName(PopupID id);

}  // namespace mf
