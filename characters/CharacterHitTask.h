// The reaction to a hit: turn toward the attacker and play the hit animation. A new hit restarts
// it.
#pragma once

#include "characters/CharacterTask.h"

namespace mf {

class CharacterHitTask : public CharacterTask {
public:
    CharacterHitTask() { priority = TaskPriority::Hit; }
    TaskRoutine Doing() override;
    bool CanTrigger(const CharacterTask& t) const override {
        return static_cast<int>(t.priority) >= static_cast<int>(TaskPriority::Hit);
    }
};

}  // namespace mf
