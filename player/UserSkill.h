#pragma once

// The player's progress with one card skill: unlocked or not, advertisements watched towards
// it, its level and its next upgrade price. Saved inside the player record; the derived values
// come from the card-skill table.

#include <cstdint>

#include "core/ItemID.h"

namespace mf {

struct SkillInfo;

class UserSkill {
public:
    static constexpr int MaxSkillLevel = 100;

    ItemID id = ItemID::None;
    bool unlocked = false;
    bool oneTimeUnlock = false;
    std::int32_t skillNext = 1;
    std::int32_t adsWatched = 0;
    std::int32_t currentLevel = 1;
    std::int32_t goldUpgrade = 0;

    UserSkill() = default;
    // A new record; its price starts at the skill row's base price.
    explicit UserSkill(ItemID id_);

    bool Unlocked() const { return unlocked; }
    // Skill_None is always unlocked; any other skill becomes the chosen one. Does not save itself.
    void SetUnlocked(bool value);
    bool OneTimeUnlock() const { return oneTimeUnlock; }
    void SetOneTimeUnlock(bool value) { oneTimeUnlock = value; }
    int AdsWatched() const { return adsWatched; }
    void SetAdsWatched(int value);
    int CurrentLevel() const { return currentLevel; }
    void SetCurrentLevel(int value);  // clamped to 0..MaxSkillLevel
    int GoldUpgrade() const { return goldUpgrade; }
    void SetGoldUpgrade(int value);

    int AdsToUnlock() const;
    int LevelToUnlock() const;
    int GetSkillDmg() const;
    int GetSkillPower() const;
    int GetUpgradePower() const;
    int GetGoldInc() const;

    // After reading: level 0 becomes 1, price 0 becomes the base price.
    void OnDeserialized();

    friend bool operator==(const UserSkill&, const UserSkill&) = default;

private:
    const SkillInfo* Row() const;
};

}  // namespace mf
