// The ultimate's heavy projectile: dropped from above the target, it grows and speeds up along
// its curve, hits everything of the other side it passes through, and rests 0.8 s once it has
// reached the target's height.
#pragma once

#include "characters/BattleCurve.h"
#include "characters/Bullet.h"

namespace mf {

class SkillUltimateBullet : public Bullet {
public:
    // It starts high above the field; only its lifetime limits it.
    SkillUltimateBullet() { killOutsideArea = false; }
    float scaleSpeed = 2;
    float scaleMax = 1.5f;
    BattleCurve velocity{{{0.f, 0.1f}, {1.f, 0.5f}}};

    void Initialize() { isHit = false; }
    void OnSpawn() override;
    void Fire(MainCharacter* owner, BattleVec3 dir, HitCallback hit, std::function<void()> despawn,
              MainCharacter* tgt) override;
    void Update(float deltaTime) override;
    void OnTouch(MainCharacter* c) override;

protected:
    void Move(BattleVec3 dir) override;

private:
    float time_ = 0;
    float restLeft_ = 0;
    BattleVec3 targetScale_{1, 1, 1};
    CharacterSide side_ = CharacterSide::Enemy;
};

}  // namespace mf
