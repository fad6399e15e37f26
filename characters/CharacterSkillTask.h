// The skill: a burst of one or two shots with the skill animation at the nearest enemy.
#pragma once

#include "characters/CharacterTask.h"

namespace mf {

class CharacterSkillTask : public CharacterTask {
public:
    CharacterSkillTask() { priority = TaskPriority::Skill; }
    TaskRoutine Doing() override;
    BattleVec3 boneTay{0.35f, 0.8f};

private:
    void OnHit(MainCharacter* c);
    AnimData* variant_ = nullptr;
};

}  // namespace mf
