// The gunner's shot: rises up the column; on the first enemy it touches it hits and splits into
// a fan of spread bullets that spare that enemy.
#pragma once

#include "characters/BattleProjectile.h"

namespace mf {

class GUN_Bullet : public BattleProjectile {
public:
    GUN_Bullet() { radius = 0.3f; }
    float speed = 10;
    int bulletNumbers = 5;
    int damage = 0;
    BattleVec3 direction;

    void OnSpawn() override { shot_ = false; }
    void Shoot(int dmg, BattleVec3 targetPos);
    void Update(float deltaTime) override;
    void OnTouch(MainCharacter* c) override;

private:
    bool shot_ = false;
    BattleVec3 from_;
    float toY_ = 0;
    float t_ = 0;
};

}  // namespace mf
