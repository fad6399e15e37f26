// Projectiles: straight, piercing, curving, area, laser, the falling ultimate, and the limit that
// returns strays to their pool.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/AnimData.h"
#include "characters/Bullet.h"
#include "characters/I_Bullet.h"
#include "characters/LaserBeam.h"
#include "characters/ProjectileFactory.h"
#include "characters/SkillUltimateBullet.h"
#include "characters/ThorBullet.h"
#include "characters/UnitAttackTask.h"
#include "characters/W_Bullet.h"
#include "tests/characters/BattleFixture.h"

namespace mf::test {
namespace {

// The cast keeps Bullet and types derived from it and drops other projectiles; dead ones are
// skipped too. The pointers are borrowed, as the world still owns the objects.
std::vector<Bullet*> LiveBullets(BattleWorld& w) {
    std::vector<Bullet*> out;
    for (const auto& p : w.Projectiles())
        if (auto* b = dynamic_cast<Bullet*>(p.get()); b && b->alive) out.push_back(b);
    return out;
}

TEST_F(BattleTest, BulletHitsTheFirstEnemyOnceAndPassesAllies) {
    MainCharacter* owner = Spawn(ItemID::Danh_Xa_2, CharacterSide::Player, {0, 0});
    MainCharacter* ally = Spawn(ItemID::Danh_Xa_2, CharacterSide::Player, {2, 0});
    MainCharacter* e1 = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {4, 0});
    MainCharacter* e2 = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {5, 0});
    int calls = 0;
    Bullet* b = ProjectileFactory::EmitBullet(*world, ItemID::Arrow, owner->BoneBungPos());
    // The damage is dealt in the callback: the bullet finds a target and reports it, and the
    // caller decides what a hit does. The ally at x = 2 and the second enemy at x = 5 share the
    // line, so one call shows both the pass and the stop at x = 4.
    b->Fire(
        owner, {1, 0, 0},
        [&](MainCharacter* c) {
            ++calls;
            c->GetHit(owner, 10, AnimDirection::Xuong, ItemID::None, {});
        },
        nullptr, nullptr);
    EXPECT_FLOAT_EQ(b->angle, 0.f);
    Seconds(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ally->Hp(), 100);
    EXPECT_EQ(e1->Hp(), 90);
    EXPECT_EQ(e2->Hp(), 100);
    EXPECT_EQ(world->fxCount, 1);
    EXPECT_EQ(world->LiveProjectileCount(), 0u);
}

TEST_F(BattleTest, PiercingShotDamagesEveryEnemyOnItsLine) {
    MainCharacter* owner = Spawn(ItemID::Danh_Xa_2, CharacterSide::Player, {0, 0});
    std::vector<MainCharacter*> row;
    for (float x : {2.f, 3.f, 4.f})
        row.push_back(Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {x, 0}));
    auto* w = ProjectileFactory::Emit<W_Bullet>(*world, ItemID::W_Bullet, owner->BoneBungPos());
    w->Fire(
        owner, {1, 0, 0},
        [&](MainCharacter* c) { c->GetHit(owner, 7, AnimDirection::Xuong, ItemID::None, {}); },
        nullptr, nullptr);
    // The arrow reports 0 for this same direction, so the angle here carries a quarter turn of its
    // own.
    EXPECT_FLOAT_EQ(w->angle, -90.f);
    Seconds(0.6f);
    // 100 - 7 = 93 means one hit apiece: a piercing shot must not strike again an enemy it is
    // still passing through.
    for (auto* c : row) EXPECT_EQ(c->Hp(), 93);
    EXPECT_EQ(world->fxCount, 3);
    EXPECT_TRUE(w->alive) << "it flies on";
}

TEST_F(BattleTest, AreaStrikeHitsEnemiesWithinTheRadiusOnly) {
    MainCharacter* owner = Spawn(ItemID::Danh_Xa_2, CharacterSide::Player, {0, 0});
    MainCharacter* near1 = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {4, 4});
    MainCharacter* near2 = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {5.4f, 4});
    MainCharacter* far = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {5.6f, 4});
    MainCharacter* ally = Spawn(ItemID::Danh_Xa_2, CharacterSide::Player, {4.5f, 4});
    AnimData v = Variant(AnimID::Attack, 1, 0.5f);
    v.dmg = 10;
    auto* s = ProjectileFactory::Emit<ThorBullet>(*world, ItemID::ThorBullet, {4, 4});
    // The strike happens inside SetRoot, as the hit points are read before any step. From the
    // centre (4, 4), the enemies at distance 0 and 1.4 are hit and the one at 1.6 is not; the ally
    // 0.5 away is spared for its side.
    s->SetRoot(owner, &v);
    EXPECT_EQ(near1->Hp(), 94) << "(int)(10 / 1.5) = 6";
    EXPECT_EQ(near2->Hp(), 94);
    EXPECT_EQ(far->Hp(), 100);
    EXPECT_EQ(ally->Hp(), 100);
    Seconds(1.1f);
    EXPECT_EQ(world->LiveProjectileCount(), 0u) << "the visual goes after its lifetime";
}

TEST_F(BattleTest, LaserHitsForItsDamageAndPausesAfterAKill) {
    MainCharacter* owner = Spawn(ItemID::V, CharacterSide::Player, {0, 4});
    MainCharacter* first = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {3, 4});
    MainCharacter* second = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {5, 4});
    // Set before the listeners are added, so this change isn't recorded as a hit. With 5 left, one
    // hit of 10 kills and leaves -5: hit points aren't held at zero.
    first->SetHp(5);
    std::vector<std::pair<MainCharacter*, std::int64_t>> hits;
    for (auto* c : {first, second})
        c->data->hp.AddListener(this, [&, c](int) { hits.push_back({c, world->frame}); });
    auto* beam =
        ProjectileFactory::Emit<LaserBeam>(*world, ItemID::LaserBullet, owner->BoneBungPos());
    beam->Fire(owner, {}, {1, 0, 0}, 30 / 3, 3.f);
    Seconds(0.5f);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(first->Hp(), -5);
    EXPECT_EQ(hits[1].first, second);
    EXPECT_EQ(second->Hp(), 90) << "10 a hit";
    // At 60 steps a second 0.15 s is 9 frames, inside the allowed 8 to 12; the 1 s cool-down would
    // give about 60.
    EXPECT_NEAR(static_cast<double>(hits[1].second - hits[0].second), 10, 2)
        << "0.15 s pause, then the next on the line at once (not the 1 s cool-down)";
    Seconds(3);
    EXPECT_FALSE(beam->alive);
    // Four at most: the kill, the second enemy after the pause, and the same enemy again 1 s and 2
    // s later. One more would fall after the beam's 3 s.
    EXPECT_LE(beam->hits, 4);
}

TEST_F(BattleTest, JokerFansThreeShotsAndUTurnsItsBullet) {
    MainCharacter* j = Spawn(ItemID::J, CharacterSide::Player, {0, 5});
    Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {6, 5});
    StartBattle();
    std::vector<float> angles;
    // Stops at the first step that shows a bullet, so the three angles must come from shots fired
    // in the same step.
    for (int i = 0; i < 300 && angles.empty(); ++i) {
        world->Step();
        for (Bullet* b : LiveBullets(*world)) angles.push_back(b->angle);
    }
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_NEAR(angles[0], 0, 1.5) << "aimed from the hand at the belly";
    EXPECT_NEAR(angles[1] - angles[0], 20, 0.01);
    EXPECT_NEAR(angles[2] - angles[0], -20, 0.01);
    (void)j;

    MainCharacter* u = Spawn(ItemID::U, CharacterSide::Player, {0, 0});
    MainCharacter* other = Spawn(ItemID::Danh_Xa_2, CharacterSide::Player, {1, 0});
    Bullet* bu = ProjectileFactory::EmitBullet(*world, ItemID::U_Bullet, u->position);
    bu->Fire(u, {0, 1, 0}, nullptr, nullptr, nullptr);
    Bullet* bo = ProjectileFactory::EmitBullet(*world, ItemID::Arrow, other->position);
    bo->Fire(other, {0, 1, 0}, nullptr, nullptr, nullptr);
    // Both fly straight up, yet one reports 0 and the other 90: U_Bullet's angle is turned back by
    // a quarter circle, like that of the piercing shot.
    EXPECT_FLOAT_EQ(bu->angle, 0.f);
    EXPECT_FLOAT_EQ(bo->angle, 90.f);
}

TEST_F(BattleTest, EachLetterAttackStrikesItsWay) {
    struct Case {
        ItemID unit;
        int firstDamage;
        bool (*fired)(const BattleProjectile*);
    };
    const Case cases[] = {
        {ItemID::I, 30,
         [](const BattleProjectile* p) { return dynamic_cast<const I_Bullet*>(p) != nullptr; }},
        {ItemID::J, 30,
         [](const BattleProjectile* p) { return dynamic_cast<const Bullet*>(p) != nullptr; }},
        {ItemID::L, 30,
         [](const BattleProjectile* p) { return dynamic_cast<const Bullet*>(p) != nullptr; }},
        {ItemID::V, 10,
         [](const BattleProjectile* p) { return dynamic_cast<const LaserBeam*>(p) != nullptr; }},
        {ItemID::W, 30,
         [](const BattleProjectile* p) { return dynamic_cast<const W_Bullet*>(p) != nullptr; }},
        // The area strike: (int)(10 / 1.5).
        {ItemID::A, 6,
         [](const BattleProjectile* p) { return dynamic_cast<const ThorBullet*>(p) != nullptr; }},
    };
    for (const Case& c : cases) {
        // Each case needs a battle of its own, so the fixture's SetUp and TearDown are called by
        // hand inside the loop.
        SetUp();
        MainCharacter* u = Spawn(c.unit, CharacterSide::Player, {2, 0});
        MainCharacter* e = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {2, 5});
        // Enough to survive the first strike. It is set before the listener is added; otherwise
        // 1000 would be the first value recorded and the damage would come out as 0.
        e->SetHp(1000);
        std::vector<int> hp;
        e->data->hp.AddListener(this, [&](int v) { hp.push_back(v); });
        StartBattle();
        bool fired = false;
        for (int i = 0; i < 360 && hp.empty(); ++i) {
            world->Step();
            // The |= keeps a sighting from an earlier step, since the projectile may be gone by
            // the step in which the hit points change.
            for (const auto& p : world->Projectiles()) fired |= p->alive && c.fired(p.get());
        }
        ASSERT_FALSE(hp.empty()) << ToString(c.unit) << " never struck";
        EXPECT_EQ(1000 - hp.front(), c.firstDamage) << ToString(c.unit);
        EXPECT_TRUE(fired) << ToString(c.unit) << " struck without its projectile";
        // Whatever its strike, the task holds the swing's damage for the hits reported to it.
        UnitAttackTask* task = nullptr;
        for (CharacterTask* k : Ctl(u)->taskList)
            if (auto* a = dynamic_cast<UnitAttackTask*>(k)) task = a;
        ASSERT_NE(task, nullptr) << ToString(c.unit);
        MainCharacter* other = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {4, 5});
        task->OnHit(other);
        // The laser struck for 30 / 3 = 10 and the area strike for (int)(10 / 1.5) = 6, but OnHit
        // deals the swing's whole damage, 30 and 10. The new target starts from 100.
        EXPECT_EQ(100 - other->Hp(), c.unit == ItemID::A ? 10 : 30) << ToString(c.unit);
        TearDown();
    }
    // gtest still runs TearDown after the body, and the loop has just torn down its last battle,
    // so one more is set up for it.
    SetUp();
}

TEST_F(BattleTest, StrayProjectilesReturnToTheirPool) {
    MainCharacter* owner = Spawn(ItemID::Danh_Xa_2, CharacterSide::Player, {0, 0});
    Bullet* away = ProjectileFactory::EmitBullet(*world, ItemID::Arrow, {0, 0});
    away->Fire(owner, {-1, 0, 0}, nullptr, nullptr, nullptr);
    Bullet* still = ProjectileFactory::EmitBullet(*world, ItemID::Arrow, {3, 3});
    bool despawned = false;
    still->Fire(
        owner, {}, nullptr, [&] { despawned = true; }, nullptr);  // zero direction: stays
    Seconds(2);
    EXPECT_FALSE(away->alive) << "left the battle area";
    EXPECT_TRUE(still->alive);
    // With no direction the second arrow neither leaves the area nor meets an enemy, so age alone
    // can end it. Its despawn callback runs even though it hit nothing.
    Seconds(world->projectileLifetime);
    EXPECT_FALSE(still->alive) << "outlived its lifetime";
    EXPECT_TRUE(despawned);
    EXPECT_EQ(world->Projectiles().size(), 0u);
    // The pool hands the same objects out again.
    Bullet* again = ProjectileFactory::EmitBullet(*world, ItemID::Arrow, {0, 0});
    // Either address passes, as the order of reuse isn't part of the test. Both can still be
    // compared because the pool keeps the objects.
    EXPECT_TRUE(again == away || again == still);
}

TEST_F(BattleTest, RocketHitsItsTargetOrBlowsUpWhenTheTargetDies) {
    MainCharacter* owner = Spawn(ItemID::I, CharacterSide::Player, {0, 0});
    MainCharacter* t1 = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {3, 6});
    int hits = 0;
    auto* r1 = ProjectileFactory::Emit<I_Bullet>(*world, ItemID::I_Bullet, owner->BoneBungPos());
    // This callback counts and deals no damage, so the target is still at full health for the
    // second rocket.
    r1->Fire(owner, t1, [&](MainCharacter*) { ++hits; });
    Seconds(1.2f);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(r1->alive);

    std::vector<std::string> sounds;
    world->onPlaySound = [&](std::string_view s) { sounds.emplace_back(s); };
    auto* r2 = ProjectileFactory::Emit<I_Bullet>(*world, ItemID::I_Bullet, owner->BoneBungPos());
    r2->Fire(owner, t1, [&](MainCharacter*) { ++hits; });
    world->Step();
    // Kills the target of 100 hit points when the rocket is one step into its flight. The next
    // step ends the rocket with its explosion sound but without the hit callback, so the count
    // stays at 1.
    t1->GetHitBySkill(1000, AnimDirection::Len, ItemID::None, {});
    world->Step();
    EXPECT_FALSE(r2->alive);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"RocketExplosion"});
}

TEST_F(BattleTest, UltimateFallsOnItsTargetThenRests) {
    MainCharacter* owner = Spawn(ItemID::Danh_Xa_2, CharacterSide::Player, {0, 0});
    MainCharacter* t = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {3, 5});
    int hits = 0;
    auto* u = ProjectileFactory::Emit<SkillUltimateBullet>(*world, ItemID::Boss1_Bullet,
                                                           t->position + BattleVec3{0, 15, 0});
    u->Fire(
        owner, t->position - u->position, [&](MainCharacter*) { ++hits; }, nullptr, t);
    // Target minus start is (0, -15, 0), straight down, or -90; a further quarter turn, as with
    // the piercing shot, makes -180.
    EXPECT_FLOAT_EQ(u->angle, -180.f);
    Seconds(3);
    // The count has to stay at one while the projectile rests on its target after landing; by 4 s
    // it is gone.
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(u->isHit);
    EXPECT_GT(u->localScale.x, 1.f);
    Seconds(1);
    EXPECT_FALSE(u->alive);
}

}  // namespace
}  // namespace mf::test
