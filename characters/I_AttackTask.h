// The letter I's attack: a curving rocket for the ranged letter units, a plain strike for any
// other.
#pragma once

#include "characters/UnitAttackTask.h"

namespace mf {

class I_AttackTask : public UnitAttackTask {
protected:
    SwingPlan Plan() const override;
    bool Strike(MainCharacter* target, const AnimData& attack, bool first) override;
};

}  // namespace mf
