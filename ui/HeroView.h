// What the hero screens show of one hero, read afresh from its record each time: its copy at the
// current star and level (the same stats its battle copies get, map and level bonuses included),
// the copy one level up when the cap allows it, the gain between them, the price of the next
// level and its active skill (the idle animation's name when the hero has no skill animation).
#pragma once

#include <memory>
#include <string>

#include "core/ItemID.h"
#include "engine/render/DrawList.h"
#include "player/UpgradeType.h"

namespace mf {

class CharacterData;
class User;
class UserHero;

struct HeroView {
    ItemID id = ItemID::None;
    const UserHero* record = nullptr;
    std::shared_ptr<CharacterData> heroData;  // at Star, level, cap
    std::shared_ptr<CharacterData> next;      // at level + 1 when the cap allows, else null
    std::string name;
    int level = 1, cap = 5, star = 0, skinIdx = 0;
    int dmg = 0, hp = 0;
    int dmgPlus = 0, hpPlus = 0;  // next level's gain, 0 without one
    UpgradeType type = UpgradeType::None;
    int levelUpPrice = 0;  // coins of the next level, 0 without a level step
    std::string skillName;
    std::string skillIcon;

    // Null record when the id has no melee definition or no record (such an id is not a hero
    // of the screens).
    static HeroView Of(User& user, ItemID id);
    bool valid() const { return record && heroData; }
    // The "+" text of a gain: "+12", or empty when there is none.
    static std::string PlusText(int gain);

    // The skill box's name and icon: the first variant of the Skill animation, else of Idle.
    static void SkillOf(const CharacterData& data, std::string& name, std::string& icon);

    // `count` five-pointed stars side by side, centred in r (the rank of a star).
    static void DrawStars(DrawList& l, const UiRect& r, int count, Color c);
};

}  // namespace mf
