// The area attack: a long charge, then a strike that hits every enemy around the target.
#pragma once

#include "characters/UnitAttackTask.h"

namespace mf {

class ThorAttackTask : public UnitAttackTask {
public:
    BattleVec3 boneVk{0.3f, 1.2f};

protected:
    SwingPlan Plan() const override;
    void BeginSwing(MainCharacter& target, const AnimData& attack, bool first) override;
    bool Strike(MainCharacter* target, const AnimData& attack, bool first) override;
};

}  // namespace mf
