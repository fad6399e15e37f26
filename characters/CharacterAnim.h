// What a battle character shows: its skeleton and the clip it plays, its facing (a horizontal
// flip), skins, depth order, the idle loop before the battle starts, and the effects and sounds
// that animation variants start. Driven by the character core and the tasks; it never changes
// game state. Skeleton events are raised as OnHandleEvent (and "throw" / "refill" reach an
// AnimEvent relay when one is attached).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/AnimData.h"
#include "characters/AnimDataTypes.h"
#include "characters/AnimEvent.h"
#include "characters/AnimInfo.h"
#include "characters/BaseCharacterModule.h"
#include "characters/BattleVec3.h"
#include "core/Event.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace mf {

class CharacterAnim : public BaseCharacterModule {
public:
    CharacterAnim();
    ~CharacterAnim() override;

    // The skeleton of the character's definition (null when it has none or it cannot be read;
    // the character then plays nothing but keeps every timing).
    std::unique_ptr<SkeletonAnimation> skeleton;
    Event<std::string_view> OnHandleEvent;
    AnimEvent* animEvent = nullptr;
    AnimID currentAnimation = AnimID::None;

    Direction GetDirection() const;
    // Stores the facing; the skeleton is unflipped only for Right.
    void SetDirection(Direction d);

    AnimData* PlayAnim(AnimID id, bool loop, float timeScale, int animIdx, bool playEffect);
    AnimData* PlayAnim(AnimData& animData, bool loop, float timeScale, bool playEffect);
    void SetTimeScale(float s);
    void PlayEffect(AnimID id, bool playEffect, const AnimEffect& effect);
    // Setup pose, then every track cleared.
    void ClearTracks();

    AnimInfo* GetAnimInfo(AnimID id, float timeScale);
    AnimData* GetAnimData(AnimID id, AnimDirection attackDirection, float timeScale);
    // World position of a skeleton bone, or the character's position without one.
    BattleVec3 GetBonePos(std::string_view boneName);
    BattleVec3 GetBonePos(BoneID id);

    // The sorting order the character starts with: lower characters in front, the player's
    // units always before the enemies.
    static int SetupSortingOrder(CharacterSide side, float y);

    void Init() override;
    void OnStart() override;
    void OnDie() override;
    void Update(float deltaTime) override;
    void OnUpStar(ItemID id);
    bool PreBattleIdleRunning() const { return idleRunning_; }
    std::size_t PendingEffectCount() const { return pending_.size(); }

private:
    struct PendingEffect {
        const AnimEffect* effect;
        AnimID id;
        float wait;
        std::shared_ptr<const AnimEffect> keep;
    };

    // The skeleton side of playing a variant (the character core calls it through its hook).
    void Play(const AnimData& a, bool loop, float timeScale, bool playEffect);
    void StartEffect(AnimID id, const AnimEffect& effect);
    void SyncPlacement();
    void FaceHook(Direction d);
    void HandleEvent(const SkeletonEventKey& e);
    void StartPreBattleIdle();
    void NextIdleRound(bool first);
    void StepPreBattleIdle(float dt);

    std::shared_ptr<CharacterAnim*> self_ = std::make_shared<CharacterAnim*>(this);
    Direction direction_ = Direction::Len;
    std::vector<PendingEffect> pending_;
    bool idleRunning_ = false;
    const AnimData* idleCurrent_ = nullptr;
    int idleCount_ = 0;
    float idleLeft_ = 0;
};

}  // namespace mf
