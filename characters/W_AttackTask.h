// W's attack: a piercing shot that hits every enemy on its line.
#pragma once

#include "characters/UnitAttackTask.h"

namespace mf {

class W_AttackTask : public UnitAttackTask {
protected:
    SwingPlan Plan() const override;
    bool Strike(MainCharacter* target, const AnimData& attack, bool first) override;
};

}  // namespace mf
