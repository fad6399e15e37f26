// The CAB card: a car that drives along an enemy row and hits every enemy it drives through.
#pragma once

#include "characters/BattleProjectile.h"

namespace mf {

class SkillCAB : public BattleProjectile {
public:
    SkillCAB() {
        radius = 0.6f;
        killOutsideArea = false;
        lifetime = -1;
    }
    float animDuration = 1;
    int damage = 0;
    int sortingOrder = 0;

    void OnSpawn() override { started_ = false; }
    void SetData(int dmg, float& duration);
    void Update(float deltaTime) override;
    void OnTouch(MainCharacter* c) override;

private:
    bool started_ = false;
    bool beeped_ = false, ran_ = false;
    float t_ = 0;
};

}  // namespace mf
