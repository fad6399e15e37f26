/*
 * Advances a battle frame by frame and recycles its objects. Step updates the characters, then
 * moves the projectiles, kills the stray ones and tests the rest against the characters' boxes;
 * Compact then sorts the dead into the free lists and the clock moves on. A killed projectile
 * stays in its list until that sweep. Projectiles emitted during Step wait in pending_ and join at
 * its end, so the list being walked does not change.
 */
#include "characters/BattleWorld.h"

#include <algorithm>
#include <cmath>

#include "characters/BattleProjectile.h"
#include "characters/FxItemPool.h"
#include "characters/MainCharacter.h"

namespace mf {

namespace {
BattleWorld* gCurrent = nullptr;

// Circle against box: dx and dy are the distances from p to the box, zero when p lies within that
// span. With a half width of 0.5, p 0.8 to the right and r 0.4, dx is 0.3, and 0.09 <= 0.16 counts
// as a touch.
bool Overlaps(const MainCharacter& c, BattleVec3 p, float r) {
    BattleVec3 center = c.position + BattleVec3{c.collider.offset.x, c.collider.offset.y * c.scale};
    float hx = c.collider.halfSize.x * c.scale, hy = c.collider.halfSize.y * c.scale;
    float dx = std::max(std::fabs(p.x - center.x) - hx, 0.f);
    float dy = std::max(std::fabs(p.y - center.y) - hy, 0.f);
    return dx * dx + dy * dy <= r * r;
}
}  // namespace

BattleWorld::BattleWorld() {
    if (!gCurrent) gCurrent = this;
}
BattleWorld::~BattleWorld() {
    Clear();
    if (gCurrent == this) gCurrent = nullptr;
}

BattleWorld* BattleWorld::Current() {
    return gCurrent;
}
void BattleWorld::SetCurrent(BattleWorld* w) {
    gCurrent = w;
}

MainCharacter* BattleWorld::NewCharacter() {
    MainCharacter* c;
    if (!freeCharacters_.empty()) {
        c = freeCharacters_.back();
        freeCharacters_.pop_back();
    } else {
        characterStore_.push_back(std::make_unique<MainCharacter>());
        c = characterStore_.back().get();
    }
    c->world = this;
    c->alive = true;
    // A recycled character gets a new number, which tells it from its earlier life at the same
    // address.
    ++c->generation;
    characters_.push_back(c);
    return c;
}

std::size_t BattleWorld::LiveProjectileCount() const {
    std::size_t n = 0;
    for (const auto& p : projectiles_) n += p->alive;
    for (const auto& p : pending_) n += p->alive;
    return n;
}

void BattleWorld::AddProjectile(std::unique_ptr<BattleProjectile> p) {
    p->world = this;
    p->alive = true;
    p->spawnTime = time;
    p->touching.clear();
    // A recycled projectile must not call its former user's callback. OnSpawn runs before Emit
    // returns, so values the caller sets come after its resets.
    p->onDespawn = nullptr;
    p->OnSpawn();
    (stepping_ ? pending_ : projectiles_).push_back(std::move(p));
}

void BattleWorld::EmitFx(ItemID fx, BattleVec3 pos) {
    ++fxCount;
    if (effects && fx != ItemID::None) effects->Emit(fx)->position = pos;
}

void BattleWorld::PlaySound(std::string_view name) {
    if (onPlaySound) onPlaySound(name);
}

void BattleWorld::Step() {
    stepping_ = true;
    // Characters made during the frame run from the next one.
    const std::size_t n = characters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Indexed on purpose: Update may add characters, and growing the vector would invalidate
        // iterators.
        MainCharacter* c = characters_[i];
        if (c->alive) c->Update(deltaTime);
    }
    for (std::size_t i = 0; i < projectiles_.size(); ++i) {
        BattleProjectile* p = projectiles_[i].get();
        if (!p->alive) continue;
        p->Update(deltaTime);
        if (!p->alive) continue;
        // Zero takes the world's default age limit; a negative lifetime switches the limit off.
        float life = p->lifetime == 0 ? projectileLifetime : p->lifetime;
        bool stray =
            (life > 0 && p->Age() > life) ||
            (p->killOutsideArea &&
             (p->position.x < minX - projectileMargin || p->position.x > maxX + projectileMargin ||
              p->position.y < minY - projectileMargin || p->position.y > maxY + projectileMargin));
        if (stray) {
            p->Kill();
            continue;
        }
        if (p->radius <= 0) continue;
        // touching remembers who overlapped last time, so OnTouch runs once per entry and again
        // only after the character has left and come back.
        for (MainCharacter* c : characters_) {
            if (!c->alive) continue;
            bool now = c->collider.enabled && Overlaps(*c, p->position, p->radius);
            auto it = std::find(p->touching.begin(), p->touching.end(), c);
            if (now && it == p->touching.end()) {
                p->touching.push_back(c);
                p->OnTouch(c);
                if (!p->alive) break;
            } else if (!now && it != p->touching.end()) {
                p->touching.erase(it);
            }
        }
    }
    stepping_ = false;
    Compact();
    time += deltaTime;
    ++frame;
}

void BattleWorld::Compact() {
    std::erase_if(characters_, [this](MainCharacter* c) {
        if (c->alive) return false;
        freeCharacters_.push_back(c);
        return true;
    });
    for (auto& p : projectiles_)
        if (!p->alive) pool_.push_back(std::move(p));
    std::erase_if(projectiles_, [](const auto& p) { return !p; });
    for (auto& p : pending_) projectiles_.push_back(std::move(p));
    pending_.clear();
    // Sweeps again for pending projectiles killed in the same frame that emitted them.
    std::erase_if(projectiles_, [this](auto& p) {
        if (p->alive) return false;
        pool_.push_back(std::move(p));
        return true;
    });
}

void BattleWorld::Clear() {
    for (MainCharacter* c : characters_)
        if (c->alive) c->Kill();
    for (auto& p : projectiles_)
        if (p->alive) p->Kill();
    for (auto& p : pending_)
        if (p->alive) p->Kill();
    Compact();
}

void BattleProjectile::Kill() {
    if (!alive) return;
    alive = false;
    touching.clear();
    if (onDespawn) {
        // Moved out first, so the callback runs once and may itself set a new onDespawn.
        auto f = std::move(onDespawn);
        onDespawn = nullptr;
        f();
    }
}

// The clock moves only at the end of Step, so a projectile emitted during a step is one deltaTime
// old at its first Update.
float BattleProjectile::Age() const {
    return world ? static_cast<float>(world->time - spawnTime) : 0.f;
}

}  // namespace mf
