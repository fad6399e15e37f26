#pragma once

// The placement code of a rewarded advertisement and of a change of the coin counter; its name
// goes to analytics, and `None` reports nothing. The player store reports coin changes with it,
// so it lives at the player layer where the advertising services above can use it too.

#include <cstdint>
#include <string>

namespace mf {

enum class AdLocation : std::int32_t {
    None = 0,
    BuyHero = 1,
    BuyMeele = 2,
    Spin = 3,
    ConQua = 4,
    GoldUpLevelHero = 5,
    PopupNewCharacter = 7,
    UnlockSkill = 8,
    AdsUpgradeSkill = 11,
    LuckySpinCard = 12,
    MayBay = 14,
    DailyReward = 15,
    DailyNextDay = 16,
    PopupChallengeMode = 17,
};

// The member's name ("GoldUpLevelHero"), or the decimal value for a value that names none.
inline std::string AdLocationName(AdLocation location) {
    switch (location) {
        case AdLocation::None:
            return "None";
        case AdLocation::BuyHero:
            return "BuyHero";
        case AdLocation::BuyMeele:
            return "BuyMeele";
        case AdLocation::Spin:
            return "Spin";
        case AdLocation::ConQua:
            return "ConQua";
        case AdLocation::GoldUpLevelHero:
            return "GoldUpLevelHero";
        case AdLocation::PopupNewCharacter:
            return "PopupNewCharacter";
        case AdLocation::UnlockSkill:
            return "UnlockSkill";
        case AdLocation::AdsUpgradeSkill:
            return "AdsUpgradeSkill";
        case AdLocation::LuckySpinCard:
            return "LuckySpinCard";
        case AdLocation::MayBay:
            return "MayBay";
        case AdLocation::DailyReward:
            return "DailyReward";
        case AdLocation::DailyNextDay:
            return "DailyNextDay";
        case AdLocation::PopupChallengeMode:
            return "PopupChallengeMode";
    }
    return std::to_string(static_cast<std::int32_t>(location));
}

}  // namespace mf
