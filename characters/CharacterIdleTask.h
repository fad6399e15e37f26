// Idles for a frame, showing the idle loop of the way the character faces.
#pragma once

#include "characters/CharacterTask.h"

namespace mf {

class CharacterIdleTask : public CharacterTask {
public:
    CharacterIdleTask() { priority = TaskPriority::Idle; }
    TaskRoutine Doing() override;
};

}  // namespace mf
