// One behaviour of a character (idle, move, attack, hit reaction, death, a special move ...):
// a routine that the character's pipeline steps once per frame, with the priority that decides
// which trigger may pre-empt it, and the rate, loop and cool-down its template gives it.
#pragma once

#include <string>
#include <vector>

#include "characters/BattleVec3.h"
#include "characters/MainCharacter.h"
#include "characters/TaskPriority.h"
#include "characters/TaskRoutine.h"
#include "core/ItemID.h"

namespace mf {

class AnimData;
class AnimInfo;
class CharacterData;

class CharacterTask {
public:
    virtual ~CharacterTask() = default;

    ItemID id = ItemID::None;
    std::string name;
    MainCharacter* root = nullptr;
    CharRef target;
    CharacterAnim* anim = nullptr;
    TaskPriority priority = TaskPriority::Idle;
    float coolDown = 0;
    bool loop = true;
    float rate = 1;
    int animAttackIndex = 0;

    virtual void SetRoot(MainCharacter* r) { root = r; }
    virtual void Setup(MainCharacter* r);
    virtual void Run();
    virtual TaskRoutine Doing();
    virtual void Done();
    virtual bool CanTrigger(const CharacterTask& triggerTask) const {
        return priority < triggerTask.priority;
    }
    virtual bool CheckRate();
    virtual std::vector<MainCharacter*> GetAllTargetsInRange(float range) const;
    virtual MainCharacter* GetFirstTargetInRange(float attackRange) const;
    // The nearest living character of the other side (registry order breaks ties).
    virtual MainCharacter* GetTarget() const;
    // True when the target's or the owner's hit points are 0 or less (or the target is gone).
    virtual bool CheckStop() const;

    void SetTarget(MainCharacter* t) { target = t; }
    AnimData* GetAttackAnim(CharacterData& d) const;

protected:
    float Dt() const;
    // Ends on the first frame on which at least `seconds` of game time have passed.
    TaskRoutine Wait(float seconds);
    // Waits one frame.
    static TaskRoutine NextFrame();

    // Animation access. Variants come from the character's private copy of its definition;
    // the animation module (when the character has one) plays them.
    AnimInfo* GetAnimInfo(AnimID id, float timeScale) const;
    // A random variant of that direction, or of any direction when none matches.
    AnimData* GetAnimData(AnimID id, AnimDirection dir, float timeScale) const;
    AnimData* PlayAnim(AnimData* a, bool loopAnim, float timeScale, bool playEffect = true);
    AnimData* PlayAnim(AnimID id, bool loopAnim, float timeScale, int animIdx,
                       bool playEffect = true);
    void SetAnimTimeScale(float s);
    // Emits an effect at a position (no effect for ItemID::None).
    void EmitFx(ItemID fx, BattleVec3 pos) const;
    void PlaySound(const char* sound) const;
    bool IsPlayerRanged() const;
};

// Timing and reach fields of an animation variant, read in one place.
float AnimDuration(const AnimData* a);
float AnimEventTime(const AnimData* a);
float AnimRange(const AnimData* a);
int AnimDmg(const AnimData* a);
AnimDirection AnimDir(const AnimData* a);

}  // namespace mf
