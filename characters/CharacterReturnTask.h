// An empty step of one frame (the way back from a blink).
#pragma once

#include "characters/CharacterTask.h"

namespace mf {

class CharacterReturnTask : public CharacterTask {
public:
    CharacterReturnTask() { priority = TaskPriority::TocBien; }
    TaskRoutine Doing() override;
};

}  // namespace mf
