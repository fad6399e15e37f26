// The definition of one kind of fighting character (a player unit, a letter unit, a monster,
// a boss): projectiles and effects, base stats and their level rules, animations with their
// variants, skeletons and the hero upgrade table. Definitions are authored content and never
// change; CreateInstance makes the private copy a character lives on (its hit points, the damage
// of its variants), applying the boss, challenge, map and hero rules.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/AnimInfo.h"
#include "characters/CharacterDataContext.h"
#include "characters/HitPoints.h"
#include "characters/SpineData.h"
#include "characters/UpgradeData.h"
#include "characters/UpgradeRequire.h"
#include "core/CharacterSide.h"
#include "core/ItemID.h"

namespace mf {

class CharacterData {
public:
    ItemID id = ItemID::None;
    ItemID bulletID = ItemID::None;
    ItemID ultimateBullet = ItemID::None;
    ItemID bulletDestroy = ItemID::None;
    ItemID tu_skill_fx = ItemID::None;
    std::string characterName;
    int star = 0;
    int mergeOrder = 0;
    ObservableInt hp;
    int maxHp = 0;
    ObservableFloat moveSpeed{3.0f};
    std::string description;
    int baseHP = 0;
    int rateUpgradeHP = 0;
    int baseAtk = 0;
    float rateUpgradeAtk = 0;
    int enemyLvUpPerLevel = 3;
    SpineData spineData;
    SpineData uiSpineData;
    std::vector<AnimInfo> animInfos;
    int soLanEvovle = 0;
    int level_unlock_require = 0;
    int videoUnlock = 0;
    int baseGoldLevelUp = 1000;
    int addGoldLevelup = 0;
    std::vector<UpgradeData> upgradeDatas;

    CharacterData() = default;
    CharacterData(const CharacterData&) = default;  // holders copy their value, not listeners
    CharacterData& operator=(const CharacterData&) = default;

    // A new private copy at `star` with the stat rules of `side` applied (see CharacterData.cpp).
    std::shared_ptr<CharacterData> CreateInstance(CharacterSide side, int star) const;
    // The copy the hero screens show: the player's copy at `star` with the hero level rules at
    // `heroLevel` instead of the player's record.
    std::shared_ptr<CharacterData> CreateHeroInstance(int star, int heroLevel) const;

    // The first animation with that id; logs "Miss anim <id>" and gives null when there is none.
    AnimInfo* GetAnimInfo(AnimID animID);
    const AnimInfo* GetAnimInfo(AnimID animID) const;
    // The same without the log (for optional animations such as Hit).
    const AnimInfo* FindAnimInfo(AnimID animID) const;
    const BoneData* GetBoneData(BoneID boneID) const;
    // The damage of the first Attack variant: what the hero screens show.
    int GetTotalDmgLevel() const;
    int LevelUnlockHero() const { return level_unlock_require; }

    // Map bonuses in points: 0 for a fraction of 0 or less, else the truncated fraction of the
    // base value, at least 1.
    int GetIncHp(ItemID mapID) const;
    int GetIncDmg(ItemID mapID) const;

    // Boss rules. GetBossID: the unit with the greatest baseAtk of the normal level's formation
    // (earliest on ties), Danh_Gan_3 when the level has none. GetBossHp / GetBossDmg: baseHP /
    // baseAtk of the ranged unit of merge order n - 2, where n is the size of the player army
    // authored for the level (4 when none is), 1 when there is no such unit.
    ItemID GetBossID(int level) const;
    int GetBossHp(int level) const;
    int GetBossDmg(int level) const;
    // The strongest unit of the current challenge formation (Danh_Gan_3 when there is none).
    ItemID GetMaxIDChallengeLevel() const;

    // Level formulas. Hero values at (star, level) and enemy values by level.
    int HeroHp(int heroStar, int level) const;
    int HeroDmg(int heroStar, int level) const;
    int EnemyHp(int level) const;
    int EnemyDmg(int level) const;
    // What a hero at (star, level) gains over the definition at level 1: the difference of the
    // hero formulas, so a level-1 hero of the definition's star fights with its base stats.
    int HeroHpBonus(int heroStar, int level) const;
    int HeroDmgBonus(int heroStar, int level) const;

    // Upgrade table (levels are the level being reached).
    const UpgradeData* GetUpgradeData(int level) const;
    const UpgradeRequireData* GetUpgradeRequireData(int level, UpgradeType type) const;
    std::optional<UpgradeRequire> GetUpgradeRequire(int level, UpgradeType type) const;

    // Authoring rules: an empty name becomes the id's name, the skeleton data and every
    // animation, variant and effect are validated (variants take their animation's id), and the
    // upgrade table is regenerated from soLanEvovle.
    void Validate();
    // The same with the skeletons already at hand (null: keep the stored skins and bones).
    void Validate(const SkeletonData* battle, const SkeletonData* ui);
    // Makes this definition the owner of its nested records (after it was moved or copied).
    void AdoptRecords();

private:
    std::shared_ptr<CharacterData> MakeCopy(CharacterSide side, int star,
                                            const std::optional<HeroProgress>& hero) const;
    void SetAllDamage(int dmg);
};

}  // namespace mf
