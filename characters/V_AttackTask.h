// V's attack: a laser beam that hits about three times for a third of the swing's damage each.
#pragma once

#include "characters/UnitAttackTask.h"

namespace mf {

class V_AttackTask : public UnitAttackTask {
protected:
    SwingPlan Plan() const override;
    void BeginSwing(MainCharacter& target, const AnimData& attack, bool first) override;
    bool Strike(MainCharacter* target, const AnimData& attack, bool first) override;
    float AfterStrike(const AnimData& attack, float waited) const override;

private:
    BattleVec3 aim_{};
};

}  // namespace mf
