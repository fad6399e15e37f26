// Everything alive in one battle: the characters in the order they were made (the registry
// order that breaks ties between equally near targets), the projectiles and card-skill objects
// in flight, the battle clock and the battle area. One step of the world is one frame of the
// fixed 1/60 s loop. Presentation listens through the hooks; the battle runs the same without
// them (headless).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "characters/BattleProjectile.h"
#include "characters/BattleVec3.h"
#include "core/CharacterSide.h"
#include "core/ItemID.h"
#include "core/Theme.h"

namespace mf {

class MainCharacter;
class BattleProjectile;
class CharacterHpBarPool;
class FxItemPool;

class BattleWorld {
public:
    static constexpr float kFrameTime = 1.f / 60.f;

    BattleWorld();
    ~BattleWorld();
    BattleWorld(const BattleWorld&) = delete;
    BattleWorld& operator=(const BattleWorld&) = delete;

    // The world the battle code runs in (the battle scene's, or a test's).
    static BattleWorld* Current();
    static void SetCurrent(BattleWorld* w);

    // Battle area that moving characters are kept in.
    float minX = -0.6f, maxX = 7.f, minY = 0.f, maxY = 9.f;
    // Projectiles that leave the area by more than this, or live longer than the lifetime,
    // go back to their pool.
    float projectileMargin = 6.f;
    float projectileLifetime = 6.f;

    // Game time of the current frame (the time scale already applied).
    float deltaTime = kFrameTime;
    float timeScale = 1.f;
    // The seasonal theme the scene runs (skeletons with a seasonal skin wear it).
    Theme theme = Theme::Normal;
    double time = 0;
    std::int64_t frame = 0;

    // A new character in the live list (from the pool when one is free). Not set up yet.
    MainCharacter* NewCharacter();
    // Every live character, in registry order (killed ones drop out at the end of the frame).
    const std::vector<MainCharacter*>& Characters() const { return characters_; }

    template <class T>
    T* Emit(ItemID id) {
        auto p = TakeFromPool<T>(id);
        T* raw = static_cast<T*>(p.get());
        AddProjectile(std::move(p));
        return raw;
    }
    const std::vector<std::unique_ptr<BattleProjectile>>& Projectiles() const {
        return projectiles_;
    }
    std::size_t LiveProjectileCount() const;

    // One frame: every character (pipeline and modules), then every projectile and skill object,
    // then killed objects leave.
    void Step();

    // Where the battle's effects and its characters' health bars go: the battle scene's host
    // binds its own pools when it is made. A bare world (a test's, a benchmark's) keeps none.
    FxItemPool* effects = nullptr;
    CharacterHpBarPool* hpBars = nullptr;
    // Presentation hooks (all optional).
    std::function<void(std::string_view sound)> onPlaySound;
    std::function<void(MainCharacter* c, int shown)> onDamageNumber;
    // A character lost hit points: to `by`'s blow, or to a card skill when `by` is null.
    std::function<void(MainCharacter* hit, MainCharacter* by)> onHit;
    void EmitFx(ItemID fx, BattleVec3 pos);
    void PlaySound(std::string_view name);
    std::int64_t fxCount = 0;

    // Drops every character and projectile (the scene's wipe).
    void Clear();

private:
    template <class T>
    std::unique_ptr<BattleProjectile> TakeFromPool(ItemID id);
    void AddProjectile(std::unique_ptr<BattleProjectile> p);
    void Compact();

    std::vector<std::unique_ptr<MainCharacter>> characterStore_;
    std::vector<MainCharacter*> characters_;
    std::vector<MainCharacter*> freeCharacters_;
    std::vector<std::unique_ptr<BattleProjectile>> projectiles_;
    std::vector<std::unique_ptr<BattleProjectile>> pending_;
    std::vector<std::unique_ptr<BattleProjectile>> pool_;
    bool stepping_ = false;
};

template <class T>
std::unique_ptr<BattleProjectile> BattleWorld::TakeFromPool(ItemID id) {
    for (std::size_t i = 0; i < pool_.size(); ++i) {
        const BattleProjectile& pooled = *pool_[i];
        if (typeid(pooled) == typeid(T) && pooled.id == id) {
            auto p = std::move(pool_[i]);
            pool_[i] = std::move(pool_.back());
            pool_.pop_back();
            return p;
        }
    }
    auto p = std::make_unique<T>();
    p->id = id;
    return p;
}

}  // namespace mf
