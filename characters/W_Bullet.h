// W's piercing shot: flies straight on through every enemy on its line, hitting each one it
// touches.
#pragma once

#include "characters/Bullet.h"

namespace mf {

class W_Bullet : public Bullet {
public:
    void Fire(MainCharacter* owner, BattleVec3 dir, HitCallback hit, std::function<void()> despawn,
              MainCharacter* tgt) override;
    void OnTouch(MainCharacter* c) override;

protected:
    void Move(BattleVec3 dir) override;
    CharacterSide side_ = CharacterSide::Enemy;
};

}  // namespace mf
