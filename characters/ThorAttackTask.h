// The area attack: a long charge, then a strike that hits every enemy around the target.
#pragma once

#include "characters/CharacterAttackTask.h"

namespace mf {

class ThorAttackTask : public CharacterAttackTask {
public:
    TaskRoutine Doing() override;
    BattleVec3 boneVk{0.3f, 1.2f};
};

}  // namespace mf
