// The BALL card: a ball shot into the field that bounces off its walls, hitting the enemies it
// rolls through with damage that halves at every wall after the first (never below 10), until
// the walls open and it leaves.
#pragma once

#include "characters/BattleProjectile.h"

namespace mf {

class Skill_BALL : public BattleProjectile {
public:
    Skill_BALL() {
        radius = 0.5f;
        // It starts below the field; only its lifetime limits it.
        killOutsideArea = false;
        lifetime = 12.f;
    }
    float speed = 10;
    int bounceTime = 5;
    int damage = 0;
    int bounceCount = 0;
    bool active = false;
    float duration = 3;
    BattleVec3 velocity;
    // The field's walls ("MapCollider"): the frame (left, right, top) is always there; the
    // group's child (the bottom) is switched on behind the ball at its first wall contact.
    float wallLeft = -1.3f, wallRight = 7.6f, wallTop = 9.6f, wallBottom = -1.f;
    bool bottomActive = false;

    void OnSpawn() override;
    void SetData(int dmg, BattleVec3 targetPos, float& outDuration);
    void Update(float deltaTime) override;
    void OnTouch(MainCharacter* c) override;
    // A collision with a wall of the group.
    void OnWallCollision();
};

}  // namespace mf
