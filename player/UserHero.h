#pragma once

// The player's progress with one hero (a unit type of the two merge chains): unlocked or not,
// its level and level cap, its stars gained by evolution. Saved inside the player record; the
// setters go through the player store, which saves and raises the change events.

#include <cstdint>

#include "core/ItemID.h"
#include "player/UpgradeType.h"

namespace mf {

class UserHero {
public:
    static constexpr int StartLevel = 1;
    static constexpr int StartMaxLevel = 5;
    static constexpr int AllMaxLevel = 10;
    static constexpr int MaxLevelUpgrade = 5;

    ItemID id = ItemID::None;
    bool unlocked = false;
    std::int32_t videoUnlock = 0;
    std::int32_t level = StartLevel;
    std::int32_t curMaxLevel = StartMaxLevel;
    std::int32_t upStarCount = 0;
    std::int32_t enemyLevelUpCount = 1;

    UserHero() = default;
    // A new record: unlocked only for the two starting units.
    explicit UserHero(ItemID id_);

    bool Unlocked() const { return unlocked; }
    // Stores the flag, makes this hero the chosen one, raises OnUnlockHero; does not save itself.
    void SetUnlocked(bool value);
    int Level() const { return level; }
    void SetLevel(int value);  // saves, raises OnUpLevelHero
    int CurMaxLevel() const { return curMaxLevel; }
    void SetCurMaxLevel(int value);
    int UpStarCount() const { return upStarCount; }
    void SetUpStarCount(int value);
    int VideoUnlock() const { return videoUnlock; }
    void SetVideoUnlock(int value);
    int EnemyLevelUpCount() const { return enemyLevelUpCount; }
    void SetEnemyLevelUpCount(int value);

    mf::UpgradeType UpgradeType() const;
    bool CanUpLevel() const;
    // Unlocked melee hero at its level cap, below the last cap (type Evolve).
    bool CanEvolve() const;
    // The level the evolution meter fills towards (the cap), 0 when the hero has no evolution
    // ahead; the meter reads level / this.
    int EvolveLevelRequire() const;
    int Star() const;
    int SkinIdx() const;
    int EnemyLevelUp() const;

    // After reading: a hero's stars follow from its level cap.
    void OnDeserialized();

    friend bool operator==(const UserHero&, const UserHero&) = default;
};

}  // namespace mf
