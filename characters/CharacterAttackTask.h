// The standard attack loop: face the nearest living enemy, swing in time with the attack
// animation and strike at its event, in melee or with a projectile, while the target stays
// alive and in reach.
#pragma once

#include "characters/CharacterTask.h"

namespace mf {

class CharacterAttackTask : public CharacterTask {
public:
    CharacterAttackTask() { priority = TaskPriority::Attack; }
    TaskRoutine Doing() override;
    // Projectiles of this task call it when they touch an enemy.
    virtual void OnHit(MainCharacter* hitCharacter);

    // Hand anchors (relative to the character); boneTu is the charge-effect anchor.
    BattleVec3 boneTay{0.35f, 0.8f};
    BattleVec3 boneTayXuong{0.35f, 0.7f};
    BattleVec3 boneTu{0.35f, 0.8f};
    bool hasBoneTu = false;

protected:
    int dmg_ = 0;
};

}  // namespace mf
