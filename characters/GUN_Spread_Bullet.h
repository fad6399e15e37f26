// One bullet of the gunner's fan: flies straight and hits the first other enemy it touches.
#pragma once

#include "characters/BattleProjectile.h"
#include "characters/MainCharacter.h"

namespace mf {

class GUN_Spread_Bullet : public BattleProjectile {
public:
    GUN_Spread_Bullet() { radius = 0.2f; }
    float speed = 20;
    int damage = 0;
    BattleVec3 direction;
    CharRef spared;

    void OnSpawn() override { fired_ = false; }
    void Shoot(int dmg, BattleVec3 dir, MainCharacter* hitTarget);
    void Update(float deltaTime) override;
    void OnTouch(MainCharacter* c) override;

private:
    bool fired_ = false;
};

}  // namespace mf
