// Walks a melee character into reach of the nearest living enemy, inside the battle area.
#pragma once

#include "characters/CharacterTask.h"

namespace mf {

class CharacterMoveTask : public CharacterTask {
public:
    CharacterMoveTask() { priority = TaskPriority::Move; }
    TaskRoutine Doing() override;
    float moveSpeed = 3;
};

}  // namespace mf
