// The letter I's curving rocket: flies from its launch point to the target's belly in 1 / speed
// seconds along a noisy arc, and blows up at once if the target dies on the way.
#pragma once

#include "characters/BattleCurve.h"
#include "characters/Bullet.h"

namespace mf {

class I_Bullet : public BattleProjectile {
public:
    BattleCurve noiseCurve{{{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}}};
    float speed = 1.2f;
    BattleVec3 MinNoise{-3.5f, -0.25f};
    BattleVec3 MaxNoise{3.f, 1.f};
    HitCallback onHit;
    CharRef root;
    CharRef target;
    bool isHit = false;

    void OnSpawn() override;
    void Fire(MainCharacter* owner, MainCharacter* tgt, HitCallback hit);
    void Update(float deltaTime) override;
    void OnTouch(MainCharacter* c) override;

private:
    void Explode();
    bool flying_ = false;
    BattleVec3 start_, noise_, n_, dir_, lastEnd_;
    float t_ = 0;
    CharacterSide side_ = CharacterSide::Enemy;
};

}  // namespace mf
