// Flight and contact rules of the characters' projectiles.
#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "characters/AnimData.h"
#include "characters/BattleWorld.h"
#include "characters/Bullet.h"
#include "characters/CharacterData.h"
#include "characters/CharacterTask.h"
#include "characters/I_Bullet.h"
#include "characters/LaserBeam.h"
#include "characters/ProjectileFactory.h"
#include "characters/SkillUltimateBullet.h"
#include "characters/ThorBullet.h"
#include "characters/W_Bullet.h"
#include "core/CollectionUtil.h"

namespace mf {

// The owner may be null, for instance when the shooter died during the flight. Then, or when its
// definition names no effect, one of two general effects is picked at random.
void EmitImpactFx(BattleWorld& world, const MainCharacter* owner, BattleVec3 pos) {
    ItemID fx = owner && owner->data ? owner->data->bulletDestroy : ItemID::None;
    if (fx == ItemID::None)
        fx = CollectionUtil::RandomInt(0, 100) < 50 ? ItemID::Bullet_Destroy_fx_1
                                                    : ItemID::Bullet_Destroy_fx_2;
    world.EmitFx(fx, pos);
}

// ---- Bullet

void Bullet::OnSpawn() {
    isHit = false;
    moving_ = false;
    onHit = nullptr;
    root = CharRef();
    target = CharRef();
    direction = {};
    angle = 0;
    // This shot starts small and Update grows it by one unit of scale a second until growScale
    // reaches 0.5, about half a second.
    if (id == ItemID::LokiBullet) {
        growScale = 0;
        localScale = {0.1f, 0.1f, 1};
    }
}

void Bullet::Fire(MainCharacter* owner, BattleVec3 dir, HitCallback hit,
                  std::function<void()> despawn, MainCharacter* tgt) {
    root = owner;
    onHit = std::move(hit);
    target = tgt;
    // Unit length makes speed a distance per second, however far away the aim point was. An empty
    // despawn callback leaves the one already set in place.
    direction = dir.Normalized();
    if (despawn) onDespawn = std::move(despawn);
    Move(direction);
}

void Bullet::Move(BattleVec3 dir) {
    isHit = false;
    MainCharacter* o = root.Get();
    // Only the orientation is corrected for U: a shot straight up gets angle 0 instead of 90. The
    // flight follows direction, not angle.
    angle = dir.AngleDeg() - (o && o->id == ItemID::U ? 90.f : 0.f);
    moving_ = true;
}

void Bullet::Update(float dt) {
    if (id == ItemID::LokiBullet && growScale < 0.5f) {
        growScale += dt;
        localScale = {growScale, growScale, 0};
    }
    if (moving_) position += direction * (speed * dt);
}

void Bullet::OnTouch(MainCharacter* c) {
    MainCharacter* o = root.Get();
    // The side is read from the living owner, so a shot whose shooter is gone hits nobody. isHit
    // refuses a second contact after the first one.
    if (!moving_ || !o || !c || o->characterSide == c->characterSide || isHit) return;
    if (onHit) onHit(c);
    EmitImpactFx(*world, o, position);
    Kill();
    isHit = true;
}

// ---- W_Bullet

void W_Bullet::Fire(MainCharacter* owner, BattleVec3 dir, HitCallback hit,
                    std::function<void()> despawn, MainCharacter* tgt) {
    // The side is copied at launch so that the shot can still tell enemies apart after its owner
    // dies. A null owner counts as Enemy.
    side_ = owner ? owner->characterSide : CharacterSide::Enemy;
    Bullet::Fire(owner, dir, std::move(hit), std::move(despawn), tgt);
}

void W_Bullet::Move(BattleVec3 dir) {
    isHit = false;
    angle = dir.AngleDeg() - 90.f;
    moving_ = true;
}

void W_Bullet::OnTouch(MainCharacter* c) {
    // There is no isHit test and no Kill, so the shot passes through and reports every enemy
    // contact it is given.
    if (!moving_ || !c || c->characterSide == side_) return;
    if (onHit) onHit(c);
    EmitImpactFx(*world, root.Get(), position);
}

// ---- I_Bullet

void I_Bullet::OnSpawn() {
    flying_ = false;
    isHit = false;
    onHit = nullptr;
    t_ = 0;
}

void I_Bullet::Fire(MainCharacter* owner, MainCharacter* tgt, HitCallback hit) {
    root = owner;
    target = tgt;
    onHit = std::move(hit);
    isHit = false;
    side_ = owner ? owner->characterSide : CharacterSide::Enemy;
    // The arc starts at the current position, so the rocket must be placed before Fire is called;
    // Emit does that.
    start_ = position;
    // One random pair is drawn per shot and sets how far the arc bends on each axis.
    noise_ = {CollectionUtil::RandomFloat(MinNoise.x, MaxNoise.x),
              CollectionUtil::RandomFloat(MinNoise.y, MaxNoise.y), 0};
    // With no target the end is the launch point, and the first Update explodes the rocket there.
    lastEnd_ = tgt ? tgt->BoneBungPos() : position;
    // Direction and perpendicular are fixed at launch, even though the end point follows the
    // target. A direction of (3, 4) gives the perpendicular (0.8, -0.6).
    dir_ = lastEnd_ - start_;
    // dir × (0, 0, 1)
    n_ = BattleVec3{dir_.y, -dir_.x, 0}.Normalized();
    t_ = 0;
    flying_ = true;
}

void I_Bullet::Explode() {
    EmitImpactFx(*world, root.Get(), position);
    world->PlaySound("RocketExplosion");
    Kill();
}

void I_Bullet::Update(float dt) {
    if (!flying_) return;
    MainCharacter* tg = target.Get();
    // A living target drags the end point along; once it is gone the last known point stays in use
    // for the final position.
    if (tg) lastEnd_ = tg->BoneBungPos();
    angle = dir_.AngleDeg() - 90.f;
    // The default curve is 0 at both ends, so the bend vanishes at launch and arrival. Halfway it
    // is 1: noise (2, 1) with perpendicular (0.8, -0.6) shifts the rocket by (1.6, -0.6).
    float c = noiseCurve.Evaluate(t_);
    position = BattleVec3::Lerp(start_, lastEnd_, std::clamp(t_, 0.f, 1.f)) +
               BattleVec3{c * noise_.x * n_.x, c * noise_.y * n_.y, 0};
    // Tested after the move so that the explosion appears at this frame's position.
    if (!tg || tg->Hp() <= 0) {
        Explode();
        return;
    }
    t_ += dt * speed;
    // Reaching 1 only stops the movement, after about 0.83 seconds at speed 1.2. Damage comes from
    // OnTouch, which doesn't depend on flying_.
    if (t_ >= 1) flying_ = false;
}

void I_Bullet::OnTouch(MainCharacter* c) {
    MainCharacter* o = root.Get();
    // Any enemy in the way sets the rocket off, not just its target, and isHit limits it to one
    // victim.
    if (!o || !c || o->characterSide == c->characterSide || isHit) return;
    if (onHit) onHit(c);
    isHit = true;
    Explode();
}

// ---- ThorBullet

void ThorBullet::SetRoot(MainCharacter* owner, const AnimData* animData) {
    root = owner;
    variantDmg = AnimDmg(animData);
    variantDirection = AnimDir(animData);
    // The blast happens inside this call, so position and explosionRadius must be set beforehand.
    // The variant's damage and direction are stored first because EnemyTakeDamage reads them.
    EnemyTakeDamage(owner);
}

std::vector<MainCharacter*> ThorBullet::GetAllTargetsInRange(float range) const {
    // Victims are gathered into a separate list before any is hurt, so deaths caused by the blast
    // can't disturb the walk over the world's characters.
    std::vector<MainCharacter*> out;
    MainCharacter* o = root.Get();
    if (!o || !world) return out;
    for (MainCharacter* c : world->Characters()) {
        if (!c->alive || c->GetState() == BaseCharacter::State::Die ||
            c->characterSide == o->characterSide)
            continue;
        if (BattleVec3::Distance(c->position, position) <= range) out.push_back(c);
    }
    return out;
}

void ThorBullet::EnemyTakeDamage(MainCharacter* owner) {
    // Each victim takes two thirds of the variant's damage, rounded down: 100 becomes 66.
    const int d = static_cast<int>(static_cast<float>(variantDmg) / 1.5f);
    for (MainCharacter* c : GetAllTargetsInRange(explosionRadius))
        c->GetHit(owner, d, variantDirection, ItemID::None, {});
}

// ---- LaserBeam

void LaserBeam::OnSpawn() {
    started_ = false;
    firstFrame_ = true;
    lineVisible = false;
    hits = 0;
    cd_ = pause_ = 0;
    angle = 0;
}

void LaserBeam::Fire(MainCharacter* owner, BattleVec3 hand, BattleVec3 dir, int damage,
                     float duration) {
    root = owner;
    handAnchor = hand;
    direction = dir.Normalized();
    dmg = damage;
    // The whole duration is stored here; the first Update derives the time between hits from it.
    remaining = duration;
    started_ = true;
    firstFrame_ = true;
}

MainCharacter* LaserBeam::GetTarget() const {
    MainCharacter* o = root.Get();
    if (!o || !world) return nullptr;
    MainCharacter* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    for (MainCharacter* c : world->Characters()) {
        if (!c->alive || c->characterSide == o->characterSide || c->Hp() <= 0) continue;
        // Squared distance is enough for comparing. It runs between positions, not boxes, and on a
        // tie the earlier character stays.
        float d = (c->position - position).SqrLength();
        if (d < bestD) {
            bestD = d;
            best = c;
        }
    }
    return best;
}

namespace {
// Distance along the ray (origin, unit d) to the character's box, or a negative value.
float RayHit(const MainCharacter& c, BattleVec3 o, BattleVec3 d, float maxLen) {
    // The box is cut into an x and a y slab, and the ray hits where its stays in both overlap.
    // From (0, 0) along (1, 0), a box spanning x 2 to 3 and y -1 to 1 returns 2.
    BattleVec3 center = c.position + BattleVec3{c.collider.offset.x, c.collider.offset.y * c.scale};
    float hx = c.collider.halfSize.x * c.scale, hy = c.collider.halfSize.y * c.scale;
    // Starting at 0 makes an origin inside the box return 0 and rules out boxes behind it.
    float tmin = 0, tmax = maxLen;
    const float os[2] = {o.x, o.y}, ds[2] = {d.x, d.y}, lo[2] = {center.x - hx, center.y - hy},
                hi[2] = {center.x + hx, center.y + hy};
    for (int a = 0; a < 2; ++a) {
        // A ray parallel to this slab would divide by nearly zero; it can only hit if its origin
        // already lies within the slab.
        if (std::fabs(ds[a]) < 1e-8f) {
            if (os[a] < lo[a] || os[a] > hi[a]) return -1;
            continue;
        }
        float t1 = (lo[a] - os[a]) / ds[a], t2 = (hi[a] - os[a]) / ds[a];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    return tmin;
}
}  // namespace

void LaserBeam::Finish() {
    lineVisible = false;
    Kill();
}

void LaserBeam::Update(float dt) {
    if (!started_) return;
    MainCharacter* o = root.Get();
    // The beam follows the hand while its owner lives, mirroring with the owner's facing.
    if (o) position = o->AnchorPos(handAnchor);
    if (firstFrame_) {
        firstFrame_ = false;
        if (o && o->data && o->data->tu_skill_fx != ItemID::None)
            world->EmitFx(o->data->tu_skill_fx, position);
        // The first frame only shows the effect and fixes the rhythm: 3 seconds of beam give a hit
        // every second. It uses up none of the remaining time.
        hitCoolDown = remaining / 3.f;
        cd_ = 0;
        return;
    }
    // The pause doesn't consume remaining, so the beam's time stands still while it lasts.
    if (pause_ > 0) {
        pause_ -= dt;
        return;
    }
    if (remaining <= 0) {
        Finish();
        return;
    }
    if (!o || o->Hp() <= 0) {
        Finish();
        return;
    }
    const BattleVec3 d = CurrentDirection();
    MainCharacter* hit = nullptr;
    float hitDist = 100.f;
    for (MainCharacter* c : world->Characters()) {
        if (!c->alive || !c->collider.enabled || c->characterSide == o->characterSide) continue;
        // The nearest box along the beam wins, within a reach of 100.
        float t = RayHit(*c, position, d, 100.f);
        if (t >= 0 && t < hitDist) {
            hitDist = t;
            hit = c;
        }
    }
    MainCharacter* aim = GetTarget();
    // The beam turns only while its line is free; as long as an enemy is on it, it holds still,
    // even between hits.
    if (!hit) {
        lineFrom = position;
        lineTo = position + d * 20.f;
        lineVisible = true;
        if (aim) {
            // Swing so that the beam points at the aim, by at most turnSpeed degrees a second.
            float want = (aim->BoneBungPos() - position).AngleDeg() - direction.AngleDeg();
            // The remainder picks the shorter way round: a difference of 350 degrees becomes -10.
            // At turnSpeed 10 and a frame of 0.1 seconds the beam then turns by 1 degree of it.
            float diff = std::remainder(want - angle, 360.f);
            float step = turnSpeed * dt;
            angle += std::clamp(diff, -step, step);
        }
    } else if (cd_ <= 0) {
        lineFrom = position;
        // The line is cut to the distance of the target's belly but keeps the beam's own
        // direction.
        lineTo = position + d * BattleVec3::Distance(position, hit->BoneBungPos());
        lineVisible = true;
        hit->GetHit(o, dmg, AnimDirection::Xuong, ItemID::None, {});
        ++hits;
        if (o->data && o->data->bulletDestroy != ItemID::None)
            world->EmitFx(o->data->bulletDestroy, hit->BoneBungPos());
        // A victim driven below 0, say from 5 to -3, brings a short pause and no cooldown, so the
        // next enemy on the line can be hit as soon as the pause ends.
        if (hit->Hp() < 0) {
            pause_ = 0.15f;
            cd_ = 0;
        } else {
            cd_ = hitCoolDown;
        }
    }
    remaining -= dt;
    cd_ -= dt;
}

// ---- SkillUltimateBullet

void SkillUltimateBullet::OnSpawn() {
    // The base reset runs first, since the lines after it replace some of its values with this
    // shot's own.
    Bullet::OnSpawn();
    Initialize();
    time_ = 0;
    restLeft_ = 0;
    localScale = {1, 1, 1};
}

void SkillUltimateBullet::Fire(MainCharacter* owner, BattleVec3 dir, HitCallback hit,
                               std::function<void()> despawn, MainCharacter* tgt) {
    side_ = owner ? owner->characterSide : CharacterSide::Enemy;
    Bullet::Fire(owner, dir, std::move(hit), std::move(despawn), tgt);
}

void SkillUltimateBullet::Move(BattleVec3 dir) {
    angle = dir.AngleDeg() - 90.f;
    time_ = 0;
    targetScale_ = {scaleMax, scaleMax, scaleMax};
    moving_ = true;
}

void SkillUltimateBullet::Update(float dt) {
    if (!moving_) return;
    // After landing the shot rests until restLeft_ runs out. moving_ stays true meanwhile, so
    // OnTouch still reports enemies.
    if (isHit) {
        restLeft_ -= dt;
        if (restLeft_ <= 0) Kill();
        return;
    }
    MainCharacter* tg = target.Get();
    // The fall lasts while the target lives and is more than 0.1 away in height. Losing the target
    // ends it at once, wherever the shot is.
    if (tg && std::fabs(position.y - tg->position.y) > 0.1f) {
        time_ += dt;
        float v = velocity.Evaluate(time_);
        localScale = BattleVec3::MoveTowards(localScale, targetScale_, scaleSpeed * dt);
        // The sign before and after the step shows a crossing: 0.5 above and a drop of 0.8 gives
        // -0.3, so the height snaps to the target's and the next Update starts the rest.
        const float before = position.y - tg->position.y;
        position += direction * v;
        // A step that carries it past the target's height ends the fall there.
        if ((before > 0) != (position.y - tg->position.y > 0)) position.y = tg->position.y;
    } else {
        isHit = true;
        restLeft_ = 0.8f;
    }
}

void SkillUltimateBullet::OnTouch(MainCharacter* c) {
    // The shot isn't used up by a contact, so it can report many enemies. It needs a living owner
    // but compares with the side copied at launch.
    if (!moving_ || !root.Get() || !c || c->characterSide == side_) return;
    if (onHit) onHit(c);
}

// ---- factory

std::map<ItemID, ProjectileTemplate>& ProjectileFactory::Templates() {
    // Built on the first call, so the table exists whichever of Load or Apply comes first.
    static std::map<ItemID, ProjectileTemplate> t;
    return t;
}

void ProjectileFactory::Apply(BattleProjectile& p) {
    auto it = Templates().find(p.id);
    // A kind without a template keeps its class defaults.
    if (it == Templates().end()) return;
    const ProjectileTemplate& t = it->second;
    if (t.radius >= 0) p.radius = t.radius;
    // Here 0 is the unset value, unlike the other fields, so a negative lifetime can be given on
    // purpose.
    if (t.lifetime != 0) p.lifetime = t.lifetime;
    if (t.speed >= 0) {
        if (auto* b = dynamic_cast<Bullet*>(&p)) b->speed = t.speed;
        // I_Bullet doesn't derive from Bullet and has its own speed, so it needs a cast of its
        // own.
        if (auto* i = dynamic_cast<I_Bullet*>(&p)) i->speed = t.speed;
    }
    if (t.explosionRadius >= 0)
        if (auto* th = dynamic_cast<ThorBullet*>(&p)) th->explosionRadius = t.explosionRadius;
    if (t.turnSpeed >= 0)
        if (auto* l = dynamic_cast<LaserBeam*>(&p)) l->turnSpeed = t.turnSpeed;
}

Bullet* ProjectileFactory::EmitBullet(BattleWorld& world, ItemID id, BattleVec3 pos) {
    return Emit<Bullet>(world, id, pos);
}

void ProjectileFactory::Load(const nlohmann::json& j, const std::string& file,
                             std::vector<std::string>& errors) {
    if (!j.is_object()) {
        errors.push_back(file + ": projectiles: not an object");
        return;
    }
    // A bad entry is reported with its path and skipped; the others still load.
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        const nlohmann::json& v = item.value();
        auto id = ItemIDFromString(key);
        const std::string path = file + ": projectiles." + key;
        if (!id) {
            errors.push_back(path + ": unknown ItemID");
            continue;
        }
        if (!v.is_object()) {
            errors.push_back(path + ": not an object");
            continue;
        }
        ProjectileTemplate t;
        auto num = [&](const char* name, float& out) {
            // A missing or wrongly typed number leaves the template's unset value, and the rest of
            // the entry is still used.
            if (!v.contains(name)) return;
            if (!v[name].is_number()) {
                errors.push_back(path + "." + name + ": not a number");
                return;
            }
            out = v[name].get<float>();
        };
        num("speed", t.speed);
        num("radius", t.radius);
        num("lifetime", t.lifetime);
        num("explosionRadius", t.explosionRadius);
        num("turnSpeed", t.turnSpeed);
        // A repeated load replaces the whole template for this kind; fields left out return to
        // unset instead of keeping earlier numbers.
        Templates()[*id] = t;
    }
}

}  // namespace mf
