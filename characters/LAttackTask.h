// L's attack: the shot is held above the hand during the wind-up and fired along the aim taken at
// its start.
#pragma once

#include "characters/CharacterAttackTask.h"

namespace mf {

class LAttackTask : public CharacterAttackTask {
public:
    TaskRoutine Doing() override;
};

}  // namespace mf
