// Base of every object a battle puts in flight: projectiles, area strikes, lasers and the
// card-skill objects. The world moves it once per frame, reports each new contact with a
// character's hit volume, and returns it to its pool when it is killed, when it leaves the
// battle area by the world's margin, or when it outlives the world's projectile lifetime.
#pragma once

#include <functional>
#include <vector>

#include "characters/BattleVec3.h"
#include "core/ItemID.h"

namespace mf {

class BattleWorld;
class MainCharacter;

class BattleProjectile {
public:
    virtual ~BattleProjectile() = default;

    ItemID id = ItemID::None;
    BattleWorld* world = nullptr;
    BattleVec3 position;
    // Orientation about the view axis, degrees.
    float angle = 0;
    BattleVec3 localScale{1, 1, 1};
    bool alive = false;
    double spawnTime = 0;
    // Contact radius of the projectile (a circle against the characters' boxes); 0 or less
    // means it never touches characters.
    float radius = 0.15f;
    // Limits against strays: leave the area by the world's margin, or outlive lifetime
    // (0 = the world's projectile lifetime, below 0 = no time limit).
    bool killOutsideArea = true;
    float lifetime = 0;
    // Fired once when the object leaves (killed or expired), then cleared.
    std::function<void()> onDespawn;

    // Reset when taken from the pool.
    virtual void OnSpawn() {}
    virtual void Update(float deltaTime) = 0;
    // A character's hit volume has just started touching this object.
    virtual void OnTouch(MainCharacter* /*c*/) {}

    void Kill();
    float Age() const;

    // Characters touching now (contacts are reported on entry only).
    std::vector<MainCharacter*> touching;
};

}  // namespace mf
