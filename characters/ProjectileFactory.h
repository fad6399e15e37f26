// Makes the projectiles of the battle from their templates by ItemID: the firing code names the
// kind it fires, the template (authored in the battle templates file) gives its numbers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "characters/BattleWorld.h"
#include "core/ItemID.h"

namespace mf {

class Bullet;

struct ProjectileTemplate {
    float speed = -1;            // below 0: the class default
    float radius = -1;           // contact radius; below 0: the class default
    float lifetime = 0;          // 0: the world's lifetime
    float explosionRadius = -1;  // ThorBullet
    float turnSpeed = -1;        // LaserBeam
};

class ProjectileFactory {
public:
    template <class T>
    static T* Emit(BattleWorld& world, ItemID id, BattleVec3 pos) {
        T* p = world.Emit<T>(id);
        p->position = pos;
        Apply(*p);
        return p;
    }
    // The straight projectile that a definition's bulletID names.
    static Bullet* EmitBullet(BattleWorld& world, ItemID id, BattleVec3 pos);

    // Reads the "projectiles" object of the battle templates; problems go to errors.
    static void Load(const nlohmann::json& j, const std::string& file,
                     std::vector<std::string>& errors);
    static std::map<ItemID, ProjectileTemplate>& Templates();

private:
    static void Apply(BattleProjectile& p);
};

}  // namespace mf
