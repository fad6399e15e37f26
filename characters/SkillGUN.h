// The GUN card: a gunner walks below an enemy column, fires one shot up it, and walks off.
#pragma once

#include "characters/BattleProjectile.h"

namespace mf {

class SkillGUN : public BattleProjectile {
public:
    SkillGUN() {
        radius = 0;
        killOutsideArea = false;
        lifetime = -1;
    }
    float animDuration = 1;
    // Lengths of the gunner's walk ("1") and shoot ("2") clips.
    float walkLength = 1.f, shootLength = 1.2f;
    BattleVec3 boneSung{0.4f, 1.0f};
    BattleVec3 firePosition;
    int damage = 0;

    void OnSpawn() override { started_ = false; }
    void SetData(int dmg, BattleVec3 firePos, float& duration);
    void Update(float deltaTime) override;

private:
    bool started_ = false, shot_ = false;
    float t_ = 0;
    float startX_ = 0;
};

}  // namespace mf
