// Holds a character back at the start of a battle while the player's card skills play.
#pragma once

#include "characters/CharacterTask.h"

namespace mf {

class CharacterWaitForStart : public CharacterTask {
public:
    CharacterWaitForStart() { priority = TaskPriority::Wait; }
    TaskRoutine Doing() override;
    CharacterTask* characterStunTask = nullptr;
};

}  // namespace mf
