// The joker's attack: a fan of three shots at 0 and plus or minus 20 degrees.
#pragma once

#include "characters/UnitAttackTask.h"

namespace mf {

class JokerAttackTask : public UnitAttackTask {
protected:
    SwingPlan Plan() const override;
    bool Strike(MainCharacter* target, const AnimData& attack, bool first) override;
};

}  // namespace mf
