/*
 * Applies changes to one card skill's progress and works out its damage, power and price step from
 * its table row. The row is looked up again on each call, and a skill without one counts with base
 * values of 0. Setters change memory only, leaving the write to the store's Save.
 */
#include "player/UserSkill.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "player/PlayerCatalog.h"
#include "player/User.h"

namespace mf {

namespace {
// Truncation towards zero as the platform converts a float; an infinite or out-of-range float
// gives the smallest 32-bit integer.
int Truncate(float f) {
    // Tested before the cast, since casting an out-of-range float to int is undefined; NaN is
    // caught here too.
    if (!std::isfinite(f) || f >= 2147483648.0f || f < -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

int ParseInt(const std::string& text) {
    int v = 0;
    // Reads a leading number only: "12a" gives 12, while text without one, or one too large for
    // int, leaves 0.
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}
}  // namespace

UserSkill::UserSkill(ItemID id_) : id(id_) {
    if (const SkillInfo* row = Row()) goldUpgrade = row->basePrice;
}

const SkillInfo* UserSkill::Row() const {
    return PlayerCatalog::Current().FindSkill(id);
}

void UserSkill::SetUnlocked(bool value) {
    // Returns before the store is called, so the chosen skill stays as it was and a false is
    // ignored.
    if (id == ItemID::Skill_None) {
        unlocked = true;
        return;
    }
    unlocked = value;
    User::Instance().SetUsingSkill(id);
}

void UserSkill::SetAdsWatched(int value) {
    adsWatched = value;
    User::Instance().MarkChanged();
}

void UserSkill::SetCurrentLevel(int value) {
    currentLevel = std::clamp(value, 0, MaxSkillLevel);
    User::Instance().MarkChanged();
}

void UserSkill::SetGoldUpgrade(int value) {
    goldUpgrade = value;
    User::Instance().MarkChanged();
}

int UserSkill::AdsToUnlock() const {
    const SkillInfo* row = Row();
    return row ? row->adsToUnlock : 0;
}

int UserSkill::LevelToUnlock() const {
    const SkillInfo* row = Row();
    return row ? row->levelToUnlock : 0;
}

int UserSkill::GetSkillDmg() const {
    const SkillInfo* row = Row();
    const int d = row ? row->baseDamage : 0;
    if (id == ItemID::ICE) return d + 5 * (currentLevel - 1);
    const float df = static_cast<float>(d);
    // Each level above 1 adds 5% of the base: base 100 at level 3 gives 10 + 100 = 110.
    return Truncate(df * 0.05f * static_cast<float>(currentLevel - 1) + df);
}

int UserSkill::GetSkillPower() const {
    const SkillInfo* row = Row();
    const float p = static_cast<float>(row ? ParseInt(row->basePower) : 0);
    return Truncate(p * 0.05f * static_cast<float>(currentLevel - 1) + p);
}

int UserSkill::GetUpgradePower() const {
    const SkillInfo* row = Row();
    const float p = static_cast<float>(row ? ParseInt(row->basePower) : 0);
    return Truncate(p * 0.05f);
}

int UserSkill::GetGoldInc() const {
    const SkillInfo* row = Row();
    // A share of the base price, not of the current goldUpgrade, so the step is the same at every
    // level: base 99 gives 19.
    return Truncate(static_cast<float>(row ? row->basePrice : 0) * 0.2f);
}

void UserSkill::OnDeserialized() {
    // Level 0 would make the (currentLevel - 1) factor negative and pull damage and power below
    // their base.
    if (currentLevel == 0) currentLevel = 1;
    if (goldUpgrade == 0)
        if (const SkillInfo* row = Row()) goldUpgrade = row->basePrice;
}

}  // namespace mf
