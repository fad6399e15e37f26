// The attack loop the units with an attack of their own share (the letters I, J, L, V, W and the
// area strike): target, face, reach, swing, strike at the event, rest. Each unit gives its
// timing as a plan and its strike as an override, so the loop itself exists once.
#pragma once

#include "characters/CharacterAttackTask.h"

namespace mf {

class AnimData;

class UnitAttackTask : public CharacterAttackTask {
public:
    TaskRoutine Doing() final;

protected:
    struct SwingPlan {
        bool variantsPerSwing = false;  // chosen again at every swing, or once per run
        float attackTimeScale = 1;
        float idleTimeScale = 1;
        float strikeEvents = 1;        // the strike falls after this many animation events
        bool stopBeforeSwing = true;   // CheckStop ends the run before each swing
        bool stopOnceStarted = false;  // ... right after the variant starts
        bool stopAtStrike = true;      // ... when the strike is due
    };
    virtual SwingPlan Plan() const = 0;
    // Before the variant plays: charge effects, shots held during the wind-up, recorded aims.
    virtual void BeginSwing(MainCharacter& /*target*/, const AnimData& /*attack*/, bool /*first*/) {
    }
    // The strike at the event; the target may be gone when the plan does not stop for it.
    // Returns false to end the run.
    virtual bool Strike(MainCharacter* target, const AnimData& attack, bool first) = 0;
    // The wait after the strike, given the wait before it.
    virtual float AfterStrike(const AnimData& attack, float waited) const;
};

}  // namespace mf
