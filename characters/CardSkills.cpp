// The card-skill objects and their launch.
#include <algorithm>
#include <cmath>

#include "characters/BaseCharacterController.h"
#include "characters/BattleWorld.h"
#include "characters/CardSkillLauncher.h"
#include "characters/CharacterStunTask.h"
#include "characters/GUN_Bullet.h"
#include "characters/GUN_Spread_Bullet.h"
#include "characters/MainCharacter.h"
#include "characters/ProjectileFactory.h"
#include "characters/SkillCAB.h"
#include "characters/SkillGUN.h"
#include "characters/Skill_BALL.h"
#include "characters/Skill_ICE.h"
#include "core/CollectionUtil.h"
#include "core/GameEvent.h"
#include "core/ItemType.h"
#include "engine/Log.h"

namespace mf {

namespace {
// Hit points are tested as well, so an enemy at zero that is still marked alive is passed over.
bool IsLivingEnemy(const MainCharacter* c) {
    return c->alive && c->characterSide == CharacterSide::Enemy && c->Hp() > 0;
}
// A random member of the hit effects, 1.5 above the struck character.
void SkillHit(MainCharacter* c, int dmg) {
    const ItemID* fx = CollectionUtil::GetRandom(ItemType::listHitFx);
    c->GetHitBySkill(dmg, AnimDirection::Len, fx ? *fx : ItemID::None, {0, 1.5f, 0});
}
// Among the living enemies that share their `line` coordinate with another, the one lowest on
// `along`; a random living enemy when no two share one.
MainCharacter* LowestOnSharedLine(BattleWorld& world, float BattleVec3::*line,
                                  float BattleVec3::*along) {
    std::vector<MainCharacter*> living;
    for (MainCharacter* c : world.Characters())
        if (IsLivingEnemy(c)) living.push_back(c);
    if (living.empty()) return nullptr;
    MainCharacter* best = nullptr;
    // Sharing means exactly equal coordinates. For the CAB, enemies at (1, 5), (3, 5) and (2, 4)
    // give row 5 as the shared one, and the enemy at x 1 wins. On a tie the strict < keeps the
    // earlier one in registry order.
    for (MainCharacter* c : living) {
        bool shared = std::any_of(living.begin(), living.end(), [&](MainCharacter* o) {
            return o != c && o->position.*line == c->position.*line;
        });
        if (shared && (!best || c->position.*along < best->position.*along)) best = c;
    }
    return best ? best : *CollectionUtil::GetRandom(living);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}
}  // namespace

// ---- ice block

Skill_ICE::~Skill_ICE() {
    GameEvent::OnKillICE.RemoveListener(this);
}

void Skill_ICE::OnSpawn() {
    // Until SetData gives it a length, the block has no time left, and its first Update would
    // remove it.
    root = CharRef();
    left_ = 0;
}

void Skill_ICE::SetData(MainCharacter* r, float d) {
    GameEvent::OnKillICE.Subscribe(this, [this](MainCharacter* c) { OnKillICE(c); });
    root = r;
    duration = d;
    left_ = d;
    if (r) {
        position = r->position;
        // One more than the order CharacterAnim gives an enemy at the same height: 951 against 950
        // at y 5.
        sortingOrder = static_cast<int>((100.f - position.y) * 10.f) + 1;
    }
}

void Skill_ICE::Remove() {
    // A killed block lives on in the pool, so it stops listening before it gets there.
    GameEvent::OnKillICE.RemoveListener(this);
    Log::Debug("Kill ICE");
    Kill();
}

void Skill_ICE::Update(float dt) {
    // When root no longer resolves, the block stays at its last place and the countdown goes on.
    if (MainCharacter* r = root.Get()) position = r->position;
    left_ -= dt;
    if (left_ <= 0) Remove();
}

void Skill_ICE::OnKillICE(MainCharacter* c) {
    if (alive && c && c == root.Get()) Remove();
}

// ---- CAB

void SkillCAB::SetData(int dmg, float& duration) {
    damage = dmg;
    // The reported duration covers the crossing alone; the slide in and the pause come before it
    // and take 1.5 s.
    duration = animDuration;
    sortingOrder = static_cast<int>((100.f - position.y) * 10.f) + 1;
    started_ = true;
    beeped_ = ran_ = false;
    t_ = 0;
}

// Timeline on t_: slide in from -3 to -1.2 until 0.5 s, beep and wait until 1.5 s, then cross to
// 15 within animDuration. With an animDuration of 2, t_ = 2.5 gives u = 0.5 and x = 6.9. At u = 1
// the cab is killed.
void SkillCAB::Update(float dt) {
    if (!started_) return;
    t_ += dt;
    if (t_ <= 0.5f) {
        position.x = Lerp(-3.f, -1.2f, t_ / 0.5f);
        return;
    }
    position.x = -1.2f;
    if (!beeped_) {
        beeped_ = true;
        world->PlaySound("CAB_Beep");
    }
    if (t_ < 1.5f) return;
    if (!ran_) {
        ran_ = true;
        world->PlaySound("CAB_Run");
    }
    float u = animDuration > 0 ? (t_ - 1.5f) / animDuration : 1.f;
    position.x = Lerp(-1.2f, 15.f, u);
    if (u >= 1) Kill();
}

void SkillCAB::OnTouch(MainCharacter* c) {
    // Step reports a touch on entry only, so the cab strikes an enemy once as it drives through,
    // and the hit does not stop it.
    if (c->characterSide == CharacterSide::Enemy) SkillHit(c, damage);
}

// ---- GUN

void SkillGUN::SetData(int dmg, BattleVec3 firePos, float& duration) {
    damage = dmg;
    firePosition = firePos;
    duration = animDuration;
    started_ = true;
    shot_ = false;
    t_ = 0;
    startX_ = position.x;
}

void SkillGUN::Update(float dt) {
    if (!started_) return;
    t_ += dt;
    const float t1 = walkLength, t2 = shootLength;
    if (t_ < t1) {
        position.x = Lerp(startX_, firePosition.x, t_ / t1);
        return;
    }
    position.x = firePosition.x;
    if (t_ < t1 + 0.725f) return;
    if (!shot_) {
        shot_ = true;
        world->PlaySound("GUN_Shoot");
        BattleVec3 muzzle = position + boneSung;
        auto* b = ProjectileFactory::Emit<GUN_Bullet>(*world, ItemID::GUN_Bullet, muzzle);
        // The bullet neither moves nor hits until Shoot has armed it.
        b->Shoot(damage, firePosition);
    }
    if (t_ < t1 + t2) return;
    float u = (t_ - t1 - t2);
    position.x = Lerp(firePosition.x, 15.f, animDuration > 0 ? u / animDuration : 1.f);
    if (u >= t1) Kill();
}

void GUN_Bullet::Shoot(int dmg, BattleVec3 targetPos) {
    damage = dmg;
    // Only the fan of split shots uses this direction; the bullet itself flies straight up or down
    // the y axis. From y -4 with a target at y 5 it heads for 25, covering 29 units in its 2 s.
    direction = targetPos - position;
    from_ = position;
    toY_ = targetPos.y + 20;
    t_ = 0;
    shot_ = true;
}

void GUN_Bullet::Update(float dt) {
    if (!shot_) return;
    t_ += dt;
    position.y = Lerp(from_.y, toY_, t_ / 2.f);
    if (t_ >= 2.f) Kill();
}

void GUN_Bullet::OnTouch(MainCharacter* c) {
    if (!shot_ || c->characterSide != CharacterSide::Enemy) return;
    SkillHit(c, damage);
    world->PlaySound("GUN_Hit");
    const int n = bulletNumbers;
    // The fan and the split only exist when there is more than one shot.
    if (n > 1) {
        // h shots turn one way, and the other n - h start at angle 0 and turn the opposite way.
        // With n = 5, h is 2 and step 45, giving 45, 90, 0, -45 and -90. The n > 1 test keeps h
        // above zero for the division.
        const int h = n / 2;
        const int step = 90 / h;
        std::vector<int> angles;
        for (int i = 1; i <= h; ++i) angles.push_back(i * step);
        for (int i = 0; i < n - h; ++i) angles.push_back(-i * step);
        for (int a : angles) {
            auto* s = ProjectileFactory::Emit<GUN_Spread_Bullet>(*world, ItemID::GUN_Spread_Bullet,
                                                                 position);
            // The damage is split by integer division, so a remainder is lost. Passing c spares
            // the enemy just struck, on whom the split shots start.
            s->Shoot(damage / n, direction.RotatedZ(static_cast<float>(a)), c);
        }
    }
    Kill();
}

void GUN_Spread_Bullet::Shoot(int dmg, BattleVec3 dir, MainCharacter* hitTarget) {
    damage = dmg;
    direction = dir.Normalized();
    spared = hitTarget;
    fired_ = true;
}

void GUN_Spread_Bullet::Update(float dt) {
    if (fired_) position += direction * (speed * dt);
}

void GUN_Spread_Bullet::OnTouch(MainCharacter* c) {
    if (!fired_ || c->characterSide != CharacterSide::Enemy || c == spared.Get()) return;
    SkillHit(c, damage);
    world->PlaySound("GUN_Hit");
    Kill();
}

// ---- BALL

void Skill_BALL::OnSpawn() {
    bounceCount = 0;
    active = false;
    bottomActive = false;
    velocity = {};
}

void Skill_BALL::SetData(int dmg, BattleVec3 targetPos, float& outDuration) {
    damage = dmg;
    outDuration = duration;
    active = false;
    bounceCount = 0;
    // The direction is normalized, so the distance to the aim point does not change the ball's
    // speed.
    velocity = (targetPos - position).Normalized() * speed;
}

void Skill_BALL::OnWallCollision() {
    // The first bounce keeps full damage and closes the bottom; later ones halve it down to a
    // floor of 10, so 100 goes 100, 50, 25, 12, 10. After bounceTime - 1 bounces the bottom opens
    // again and the ball can fall out.
    if (bounceCount == 0) bottomActive = true;
    if (bounceCount > 0) {
        damage /= 2;
        if (damage <= 10) damage = 10;
    }
    world->PlaySound("BALL");
    ++bounceCount;
    if (bounceCount >= bounceTime - 1) bottomActive = false;
}

void Skill_BALL::Update(float dt) {
    // A wall reflects only a ball moving towards it, so one contact cannot flip the velocity back
    // and forth. The sides and the top or bottom are tested apart, so a corner can count as two
    // bounces in one frame.
    position += velocity * dt;
    const float r = radius;
    if (position.x - r < wallLeft && velocity.x < 0) {
        position.x = wallLeft + r;
        velocity.x = -velocity.x;
        OnWallCollision();
    } else if (position.x + r > wallRight && velocity.x > 0) {
        position.x = wallRight - r;
        velocity.x = -velocity.x;
        OnWallCollision();
    }
    if (position.y + r > wallTop && velocity.y > 0) {
        position.y = wallTop - r;
        velocity.y = -velocity.y;
        OnWallCollision();
    } else if (bottomActive && position.y - r < wallBottom && velocity.y < 0) {
        position.y = wallBottom + r;
        velocity.y = -velocity.y;
        OnWallCollision();
    }
}

void Skill_BALL::OnTouch(MainCharacter* c) {
    // The ball flies on through its target and can strike the same enemy again after leaving its
    // collider.
    if (c->characterSide == CharacterSide::Enemy) SkillHit(c, damage);
}

// ---- ICE card

void IceCardRoutine::Update(float dt) {
    // t_ restarts at each stage, so the waits add up: with a delay of 1 the wind comes at about 1
    // s, the damage at 1.25 s and the freeze at 1.85 s. The enemies are gathered once, at the
    // wind, so later arrivals are not affected.
    t_ += dt;
    if (stage_ == 0 && t_ >= delay) {
        stage_ = 1;
        t_ = 0;
        world->PlaySound("Wind");
        world->EmitFx(ItemID::Skill_ICE_Hit, {-3.f, 6.5f, 0});
        enemies_.clear();
        for (MainCharacter* c : world->Characters())
            if (IsLivingEnemy(c)) enemies_.push_back(c);
    } else if (stage_ == 1 && t_ >= 0.25f) {
        stage_ = 2;
        t_ = 0;
        for (MainCharacter* c : enemies_)
            if (c->alive) c->GetHitBySkill(damage, AnimDirection::Len, ItemID::None, {});
    } else if (stage_ == 2 && t_ >= 0.6f) {
        // Counts the gathered enemies, including those that died since: five give two picks, and a
        // lone enemy is not frozen. A pick that is already dead is skipped without a replacement.
        const int n = static_cast<int>(enemies_.size());
        if (n > 1) {
            auto chosen = CollectionUtil::GetRandom(enemies_, n / 2);
            world->PlaySound("ICE");
            for (MainCharacter* c : chosen) {
                if (!c->alive) continue;
                auto* ctl = c->GetModule<BaseCharacterController>();
                if (ctl && ctl->stunTask) {
                    ctl->stunTask->SetData(stunDuration);
                    ctl->AddTriggerTask(ctl->stunTask);
                    ++frozen;
                }
            }
        }
        Kill();
    }
}

// ---- launch

CardSkillSettings& CardSkillLauncher::Settings() {
    // One instance for the whole program, so the settings carry over from battle to battle.
    static CardSkillSettings s;
    return s;
}

MainCharacter* CardSkillLauncher::ChooseCabTarget(BattleWorld& world) {
    return LowestOnSharedLine(world, &BattleVec3::y, &BattleVec3::x);
}

MainCharacter* CardSkillLauncher::ChooseGunTarget(BattleWorld& world) {
    return LowestOnSharedLine(world, &BattleVec3::x, &BattleVec3::y);
}

void CardSkillLauncher::PlaySkillCAB(BattleWorld& world, ItemID id) {
    MainCharacter* t = ChooseCabTarget(world);
    // Without a living enemy nothing is launched and waitDuration keeps its former value.
    if (!t) return;
    auto* cab = ProjectileFactory::Emit<SkillCAB>(world, id, {-3.f, t->position.y, 0});
    cab->SetData(Settings().Damage(id), Settings().waitDuration);
}

void CardSkillLauncher::PlaySkillGUN(BattleWorld& world, ItemID id) {
    MainCharacter* t = ChooseGunTarget(world);
    if (!t) return;
    auto* gun = ProjectileFactory::Emit<SkillGUN>(world, id, {-3.f, -4.5f, 0});
    gun->SetData(Settings().Damage(id), t->BoneBungPos(), Settings().waitDuration);
}

void CardSkillLauncher::PlaySkillBALL(BattleWorld& world, ItemID id) {
    // Two launches with about equal chance: from the left towards the right side, or from the
    // right towards the left. h varies the height aimed at. No enemy is needed.
    float r = CollectionUtil::RandomFloat(0.f, 100.f);
    float h = CollectionUtil::RandomFloat(3.4f, 6.f);
    BattleVec3 from = r <= 50 ? BattleVec3{0, -10, 0} : BattleVec3{6, -10, 0};
    BattleVec3 aim = r <= 50 ? BattleVec3{7.8f, h, 0} : BattleVec3{-1.f, h, 0};
    auto* ball = ProjectileFactory::Emit<Skill_BALL>(world, id, from);
    ball->SetData(Settings().Damage(id), aim, Settings().waitDuration);
}

void CardSkillLauncher::WaitForStart(BattleWorld& world, float duration) {
    if (!Settings().IsUnlocked(ItemID::ICE)) return;
    auto* r = ProjectileFactory::Emit<IceCardRoutine>(world, ItemID::Skill_ICE_Hit, {});
    // A pooled routine keeps these three from its last run, as OnSpawn resets only its progress,
    // so they are set on each launch.
    r->delay = duration;
    r->damage = Settings().Damage(ItemID::ICE);
    r->stunDuration = Settings().iceStunDuration;
}

void CardSkillLauncher::LaunchUnlocked(BattleWorld& world) {
    // CAB, GUN and BALL each overwrite waitDuration, so the last one launched decides it. ICE
    // leaves it alone and checks its own unlock inside WaitForStart.
    const CardSkillSettings& s = Settings();
    if (!s.showSkill) return;
    if (s.IsUnlocked(ItemID::CAB)) PlaySkillCAB(world, ItemID::CAB);
    if (s.IsUnlocked(ItemID::GUN)) PlaySkillGUN(world, ItemID::GUN);
    WaitForStart(world, 1);
    if (s.IsUnlocked(ItemID::BALL)) PlaySkillBALL(world, ItemID::BALL);
}

}  // namespace mf
