// The ultimate: heavy projectiles dropped from above the target, again and again while both live.
#pragma once

#include "characters/CharacterTask.h"

namespace mf {

class CharacterUltimateSkill : public CharacterTask {
public:
    CharacterUltimateSkill() { priority = TaskPriority::Ultimate; }
    TaskRoutine Doing() override;

private:
    void OnHit(MainCharacter* c);
    AnimData* variant_ = nullptr;
};

}  // namespace mf
