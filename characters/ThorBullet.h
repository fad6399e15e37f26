// The area strike placed on a target: at once it damages every living enemy of the owner within
// its radius, then stays as a visual until its lifetime ends.
#pragma once

#include <vector>

#include "characters/BattleProjectile.h"
#include "characters/MainCharacter.h"

namespace mf {

class AnimData;

class ThorBullet : public BattleProjectile {
public:
    ThorBullet() {
        radius = 0;
        lifetime = 1.f;
    }
    float explosionRadius = 1.5f;
    CharRef root;
    int variantDmg = 0;
    AnimDirection variantDirection{};

    void SetRoot(MainCharacter* owner, const AnimData* animData);
    void EnemyTakeDamage(MainCharacter* owner);
    std::vector<MainCharacter*> GetAllTargetsInRange(float range) const;
    void Update(float) override {}
};

}  // namespace mf
