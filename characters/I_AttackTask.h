// The letter I's attack: a curving rocket for the ranged letter units, a plain strike for any
// other.
#pragma once

#include "characters/CharacterAttackTask.h"

namespace mf {

class I_AttackTask : public CharacterAttackTask {
public:
    TaskRoutine Doing() override;
};

}  // namespace mf
