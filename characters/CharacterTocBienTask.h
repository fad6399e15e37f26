// The blink: a short random jump up or down the field.
#pragma once

#include "characters/CharacterTask.h"

namespace mf {

class CharacterTocBienTask : public CharacterTask {
public:
    CharacterTocBienTask() { priority = TaskPriority::TocBien; }
    TaskRoutine Doing() override;
    float y = 1;
};

}  // namespace mf
