// V's laser: a beam from the hand that hits the first enemy on its line every third of its
// time, and, while it hits nothing, swings toward the nearest living enemy.
#pragma once

#include "characters/BattleProjectile.h"
#include "characters/MainCharacter.h"

namespace mf {

class LaserBeam : public BattleProjectile {
public:
    LaserBeam() {
        radius = 0;
        killOutsideArea = false;
        lifetime = -1;
    }
    CharRef root;
    BattleVec3 handAnchor;
    BattleVec3 direction;
    int dmg = 0;
    float remaining = 0;
    float hitCoolDown = 0;
    float turnSpeed = 10;
    // The drawn line (for presentation), and whether it shows.
    BattleVec3 lineFrom, lineTo;
    bool lineVisible = false;
    int hits = 0;

    void OnSpawn() override;
    void Fire(MainCharacter* owner, BattleVec3 hand, BattleVec3 dir, int damage, float duration);
    MainCharacter* GetTarget() const;
    void Update(float deltaTime) override;
    // The beam's current direction (the stored one turned by the beam's orientation).
    BattleVec3 CurrentDirection() const { return direction.RotatedZ(angle); }

private:
    void Finish();
    bool started_ = false;
    bool firstFrame_ = true;
    float cd_ = 0;
    float pause_ = 0;
};

}  // namespace mf
