// The ice block on a frozen character: follows it for the stun's duration and goes at once when
// the character dies.
#pragma once

#include "characters/BattleProjectile.h"
#include "characters/MainCharacter.h"

namespace mf {

class Skill_ICE : public BattleProjectile {
public:
    Skill_ICE() {
        radius = 0;
        killOutsideArea = false;
        lifetime = -1;
    }
    ~Skill_ICE() override;
    CharRef root;
    float duration = 3;
    int sortingOrder = 0;

    void OnSpawn() override;
    void SetData(MainCharacter* r, float d);
    void Update(float deltaTime) override;
    void OnKillICE(MainCharacter* c);

private:
    void Remove();
    float left_ = 0;
};

}  // namespace mf
