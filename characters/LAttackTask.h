// L's attack: the shot is held above the hand during the wind-up and fired along the aim taken at
// its start.
#pragma once

#include "characters/UnitAttackTask.h"

namespace mf {

class Bullet;

class LAttackTask : public UnitAttackTask {
protected:
    SwingPlan Plan() const override;
    void BeginSwing(MainCharacter& target, const AnimData& attack, bool first) override;
    bool Strike(MainCharacter* target, const AnimData& attack, bool first) override;

private:
    Bullet* held_ = nullptr;
    BattleVec3 aim_{};
};

}  // namespace mf
