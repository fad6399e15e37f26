// V's attack: a laser beam that hits about three times for a third of the swing's damage each.
#pragma once

#include "characters/CharacterAttackTask.h"

namespace mf {

class V_AttackTask : public CharacterAttackTask {
public:
    TaskRoutine Doing() override;
};

}  // namespace mf
