// Launches the player's unlocked card skills at the start of a battle, in the order CAB, GUN,
// ICE, BALL, and keeps what the characters' wait-for-start task reads: the selected skill, the
// remote switch and the running time of the last launched skill (waitDuration). The battle HUD
// calls LaunchUnlocked from its start operation; the simulator calls it the same way.
#pragma once

#include <map>

#include "characters/BattleProjectile.h"
#include "core/ItemID.h"

namespace mf {

class BattleWorld;
class MainCharacter;

struct CardSkillSettings {
    // The remote switch "show_skill".
    bool showSkill = true;
    // The player's selected card skill (Skill_None = none).
    ItemID selectedSkill = ItemID::Skill_None;
    // Unlocked card skills and the damage of each (the skill record's GetSkillDmg).
    std::map<ItemID, int> unlocked;
    // Written by each launch of CAB, GUN and BALL; read by the wait-for-start task.
    float waitDuration = 1;
    // Stun length given to the enemies frozen by ICE.
    float iceStunDuration = 3;

    bool IsUnlocked(ItemID id) const { return unlocked.count(id) != 0; }
    int Damage(ItemID id) const {
        auto it = unlocked.find(id);
        return it == unlocked.end() ? 0 : it->second;
    }
    bool AnyUnlockedBesidesIce() const {
        for (const auto& [id, d] : unlocked)
            if (id != ItemID::ICE && id != ItemID::None && id != ItemID::Skill_None) return true;
        return false;
    }
};

class CardSkillLauncher {
public:
    static CardSkillSettings& Settings();

    // Every unlocked skill, as the HUD does at the start of the battle (nothing when the remote
    // switch is off).
    static void LaunchUnlocked(BattleWorld& world);
    static void PlaySkillCAB(BattleWorld& world, ItemID id);
    static void PlaySkillGUN(BattleWorld& world, ItemID id);
    static void PlaySkillBALL(BattleWorld& world, ItemID id);
    // The ICE card's routine: after `duration` s the blast hits every living enemy and freezes
    // half of them.
    static void WaitForStart(BattleWorld& world, float duration);

    // The CAB's row target: among living enemies that share their row with another, the one with
    // the lowest column; a random living enemy when no two share a row.
    static MainCharacter* ChooseCabTarget(BattleWorld& world);
    // The GUN's column target: the same with columns, lowest row.
    static MainCharacter* ChooseGunTarget(BattleWorld& world);
};

// The ICE card's timed sequence, run as an object of the battle.
class IceCardRoutine : public BattleProjectile {
public:
    IceCardRoutine() {
        radius = 0;
        killOutsideArea = false;
        lifetime = -1;
    }
    float delay = 1;
    int damage = 0;
    float stunDuration = 3;
    int frozen = 0;
    void OnSpawn() override {
        t_ = 0;
        stage_ = 0;
        frozen = 0;
    }
    void Update(float deltaTime) override;

private:
    float t_ = 0;
    int stage_ = 0;
    std::vector<MainCharacter*> enemies_;
};

}  // namespace mf
