#pragma once

// The tutorial's steps; the player store keeps the completed ones by value.

#include <cstdint>
#include <string>

namespace mf {

enum class TutID : std::int32_t {
    None = -1,
    Level1 = 0,
    Skill = 1,
    ContinuePlay = 2,
    BackMenu = 3,
    UpgradeLevel = 4,
    Evovle = 5,
    Level2 = 6,
    MergeLine = 7,
    PopupMap = 8,
};

// The member's name, or the decimal value for a value that names no member.
inline std::string TutIDName(TutID id) {
    switch (id) {
        case TutID::None:
            return "None";
        case TutID::Level1:
            return "Level1";
        case TutID::Skill:
            return "Skill";
        case TutID::ContinuePlay:
            return "ContinuePlay";
        case TutID::BackMenu:
            return "BackMenu";
        case TutID::UpgradeLevel:
            return "UpgradeLevel";
        case TutID::Evovle:
            return "Evovle";
        case TutID::Level2:
            return "Level2";
        case TutID::MergeLine:
            return "MergeLine";
        case TutID::PopupMap:
            return "PopupMap";
    }
    return std::to_string(static_cast<std::int32_t>(id));
}

}  // namespace mf
