// The straight projectile of ordinary ranged attacks and most special ones: flies along its
// direction until it touches a character of the other side, calls its firer back, leaves an
// impact effect and returns to its pool.
#pragma once

#include <functional>

#include "characters/BattleProjectile.h"
#include "characters/MainCharacter.h"

namespace mf {

using HitCallback = std::function<void(MainCharacter*)>;

class Bullet : public BattleProjectile {
public:
    float speed = 12;
    CharRef root;
    CharRef target;
    HitCallback onHit;
    BattleVec3 direction;
    bool isHit = false;
    // Growth of LokiBullet.
    float growScale = 0;

    void OnSpawn() override;
    virtual void Fire(MainCharacter* owner, BattleVec3 dir, HitCallback hit,
                      std::function<void()> despawn, MainCharacter* tgt);
    void Update(float deltaTime) override;
    void OnTouch(MainCharacter* c) override;

protected:
    virtual void Move(BattleVec3 dir);
    bool moving_ = false;
};

// The impact effect of a projectile of owner: its definition's bulletDestroy, or one of the two
// standard ones with equal chance.
void EmitImpactFx(BattleWorld& world, const MainCharacter* owner, BattleVec3 pos);

}  // namespace mf
