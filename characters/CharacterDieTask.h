// The death: the die animation behind the living, then the character leaves the board.
#pragma once

#include "characters/CharacterTask.h"

namespace mf {

class CharacterDieTask : public CharacterTask {
public:
    CharacterDieTask() { priority = TaskPriority::Die; }
    TaskRoutine Doing() override;
    void Done() override;
    void SetAttackDirection(AnimDirection d) { attackDirection = d; }
    AnimDirection attackDirection{};
};

}  // namespace mf
