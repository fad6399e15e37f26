// The celebration of the winning side once the match is decided; runs once per match.
#pragma once

#include "characters/CharacterTask.h"

namespace mf {

class CharacterEndGameTask : public CharacterTask {
public:
    CharacterEndGameTask() { priority = TaskPriority::Win; }
    TaskRoutine Doing() override;
    void Done() override;
    bool used = false;
};

}  // namespace mf
