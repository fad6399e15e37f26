// The joker's attack: a fan of three shots at 0 and plus or minus 20 degrees.
#pragma once

#include "characters/CharacterAttackTask.h"

namespace mf {

class JokerAttackTask : public CharacterAttackTask {
public:
    TaskRoutine Doing() override;
};

}  // namespace mf
