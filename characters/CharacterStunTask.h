// Frozen in an ice block for a few seconds (the ICE card skill): nothing but death and the end
// of the match interrupts it, and the animation crawls meanwhile.
#pragma once

#include "characters/CharacterTask.h"

namespace mf {

class CharacterStunTask : public CharacterTask {
public:
    CharacterStunTask() { priority = TaskPriority::Stun; }
    void SetData(float duration) { duration_ = duration; }
    float Duration() const { return duration_; }
    TaskRoutine Doing() override;
    void Done() override;

private:
    float duration_ = 3;
};

}  // namespace mf
