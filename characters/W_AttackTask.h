// W's attack: a piercing shot that hits every enemy on its line.
#pragma once

#include "characters/CharacterAttackTask.h"

namespace mf {

class W_AttackTask : public CharacterAttackTask {
public:
    TaskRoutine Doing() override;
};

}  // namespace mf
