// The card skills: the car's row and the gunner's column, the gunner's split, the ball's falling
// damage, and the ice blast that freezes half of the enemies.
#include <gtest/gtest.h>

#include <set>

#include "characters/CharacterHitTask.h"
#include "characters/CharacterStunTask.h"
#include "characters/GUN_Bullet.h"
#include "characters/GUN_Spread_Bullet.h"
#include "characters/ProjectileFactory.h"
#include "characters/SkillCAB.h"
#include "characters/Skill_BALL.h"
#include "tests/characters/BattleFixture.h"

namespace mf::test {
namespace {

// A row is shared when at least two living enemies have the same y, and the car takes the one with
// the smallest x in it. In the first case row 5 holds x 3 and x 1, so index 1 is chosen.
TEST_F(BattleTest, CarTakesTheLeftmostEnemyOfASharedRow) {
    struct Case {
        std::vector<BattleVec3> enemies;
        std::vector<int> dead;  // indices killed before the launch
        int expected;           // index of the target, -1: any living enemy
    };
    // In the second case the death of index 0 leaves row 5 with one enemy, so row 6 with x 2 and x
    // 0 decides and index 3 is the target.
    const Case cases[] = {
        {{{3, 5}, {1, 5}, {2, 6}}, {}, 1},
        {{{1, 5}, {3, 5}, {2, 6}, {0, 6}}, {0}, 3},  // the dead do not count
        {{{4, 7}, {2, 7}, {1, 7}}, {}, 2},
        {{{1, 5}, {2, 6}, {3, 7}}, {}, -1},  // no two share a row: a random one
    };
    for (const Case& c : cases) {
        // Each case needs an empty world, so the fixture is rebuilt by hand. The SetUp after the
        // loop gives the framework's own TearDown a fixture to take down.
        SetUp();
        std::vector<MainCharacter*> es;
        for (BattleVec3 p : c.enemies)
            es.push_back(Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, p));
        // It stands in row 5, where counting it would make a pair with a single enemy, as in the
        // second and the last case.
        Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {1, 5});  // allies never count
        for (int i : c.dead) es[i]->SetHp(0);
        MainCharacter* t = CardSkillLauncher::ChooseCabTarget(*world);
        ASSERT_NE(t, nullptr);
        if (c.expected >= 0)
            EXPECT_EQ(t, es[c.expected]);
        else
            EXPECT_EQ(t->characterSide, CharacterSide::Enemy);
        TearDown();
    }
    SetUp();
    EXPECT_EQ(CardSkillLauncher::ChooseCabTarget(*world), nullptr) << "no enemy, no car";
}

TEST_F(BattleTest, CarHitsEveryEnemyOfItsRowOnceWithoutAHitReaction) {
    std::vector<MainCharacter*> row;
    for (float x : {0.f, 2.f, 4.f, 6.f})
        row.push_back(Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {x, 6}));
    // One enemy outside the row and one ally inside it show that the car chooses by row and by
    // side.
    MainCharacter* other = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {2, 8});
    MainCharacter* ally = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {3, 6});
    // A reference, because the launcher reads and writes these shared settings; a copy would
    // change nothing.
    auto& s = CardSkillLauncher::Settings();
    s.unlocked = {{ItemID::CAB, 25}};
    // An impossible value, so the check below passes only if the launch writes the duration.
    s.waitDuration = -1;
    CardSkillLauncher::LaunchUnlocked(*world);
    EXPECT_FLOAT_EQ(s.waitDuration, 1.f) << "the car's running time";
    ASSERT_EQ(LiveCount<SkillCAB>(*world), 1);
    StartBattle();
    Seconds(3.2f);
    for (MainCharacter* c : row) {
        // 100 - 25; a second contact with the same car would leave 50.
        EXPECT_EQ(c->Hp(), 75);
        EXPECT_TRUE(Ctl(c)->CurTask() != Ctl(c)->hitTask);
    }
    EXPECT_EQ(other->Hp(), 100);
    EXPECT_EQ(ally->Hp(), 100);
    EXPECT_EQ(LiveCount<SkillCAB>(*world), 0) << "the car leaves";
}

// Column x 2 is shared by y 4 and y 7, and the lower one is the target. The shot gives it the full
// 103, then splits, and the bullet that flies straight on reaches the upper one with 103 / 5 = 20
// in whole numbers.
TEST_F(BattleTest, GunnerAimsAtTheLowestEnemyOfASharedColumnAndItsShotSplits) {
    MainCharacter* low = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {2, 4});
    MainCharacter* high = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {2, 7});
    MainCharacter* alone = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {0, 9});
    // Raised so that it survives a shot of 103; with 100 it would die, and a spread bullet
    // striking it again could not be told from the first hit.
    low->SetHp(300);
    EXPECT_EQ(CardSkillLauncher::ChooseGunTarget(*world), low);
    auto& s = CardSkillLauncher::Settings();
    s.unlocked = {{ItemID::GUN, 103}};
    CardSkillLauncher::LaunchUnlocked(*world);
    StartBattle();
    Seconds(5);
    EXPECT_EQ(low->Hp(), 300 - 103) << "the shot's whole damage, and the spread spares it";
    EXPECT_EQ(high->Hp(), 100 - 20) << "the straight spread bullet carries a fifth";
    EXPECT_EQ(alone->Hp(), 100);
}

TEST_F(BattleTest, GunShotSplitsOnlyWhenItHasMoreThanOneBullet) {
    struct Case {
        // The number of bullets the shot splits into, and below it the number expected to be alive
        // after the strike: 5 gives 5, but 1 gives 0.
        int bullets;
        int spread;
    };
    // One shot (or none) has no fan: no division by a half of zero.
    for (Case c : {Case{5, 5}, Case{2, 2}, Case{1, 0}, Case{0, 0}}) {
        SetUp();
        MainCharacter* e = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {2, 4});
        auto* b = ProjectileFactory::Emit<GUN_Bullet>(*world, ItemID::GUN_Bullet, {2, 0});
        b->bulletNumbers = c.bullets;
        b->Shoot(60, e->BoneBungPos());
        // Stops in the frame the shot is gone, before the spread bullets travel far; the 120
        // frames bound the loop should the shot miss.
        for (int i = 0; i < 120 && LiveCount<GUN_Bullet>(*world) > 0; ++i) world->Step();
        EXPECT_EQ(e->Hp(), 40) << c.bullets;
        EXPECT_EQ(LiveCount<GUN_Bullet>(*world), 0);
        int spread = 0;
        for (const auto& p : world->Projectiles())
            if (auto* g = dynamic_cast<GUN_Spread_Bullet*>(p.get()); g && g->alive) {
                ++spread;
                // 60 / 5 = 12 or 60 / 2 = 30. With 0 bullets no spread bullet is expected, so this
                // division is not reached.
                EXPECT_EQ(g->damage, 60 / c.bullets);
            }
        EXPECT_EQ(spread, c.spread) << c.bullets;
        TearDown();
    }
    SetUp();
}

// The first contact keeps the full damage and later ones halve it in whole numbers: 100, 50, 25,
// 12. The next half would be 6 and is raised to the floor of 10, where it stays.
TEST_F(BattleTest, BallDamageHalvesAfterTheFirstWallAndNeverDropsBelowTen) {
    auto* ball = ProjectileFactory::Emit<Skill_BALL>(*world, ItemID::BALL, {0, -10});
    float duration = 0;
    // The duration is an out parameter, filled in by the call.
    ball->SetData(100, {7.8f, 5}, duration);
    EXPECT_FLOAT_EQ(duration, 3.f);
    std::vector<int> dmg;
    for (int i = 0; i < 7; ++i) {
        ball->OnWallCollision();
        dmg.push_back(ball->damage);
        if (i == 0) {
            // The ball starts below the field at y -10, so the bottom stays open until it has come
            // in and touched a wall.
            EXPECT_TRUE(ball->bottomActive) << "the walls close behind it";
        }
    }
    EXPECT_EQ(dmg, (std::vector<int>{100, 50, 25, 12, 10, 10, 10}));
    EXPECT_FALSE(ball->bottomActive) << "the walls open after bounceTime - 1 contacts";

    // Launched, it writes its running time and leaves the field in the end.
    CardSkillLauncher::Settings().unlocked = {{ItemID::BALL, 100}};
    CardSkillLauncher::PlaySkillBALL(*world, ItemID::BALL);
    EXPECT_FLOAT_EQ(CardSkillLauncher::Settings().waitDuration, 3.f);
    Seconds(13);
    // The count takes in the ball driven by hand above as well as the launched one.
    EXPECT_EQ(LiveCount<Skill_BALL>(*world), 0) << "no ball stays in the field for ever";
}

// The number frozen is n / 2 rounded down: 0 of 1, 1 of 2, 2 of 5, 3 of 6. A target picked twice
// would leave too few in the stun, which is how the count proves the picks distinct.
TEST_F(BattleTest, IceHitsEveryEnemyAndFreezesHalfOfThemDistinct) {
    for (int n : {1, 2, 5, 6}) {
        SetUp();
        std::vector<MainCharacter*> es;
        for (int i = 0; i < n; ++i)
            es.push_back(
                Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {static_cast<float>(i), 7}));
        MainCharacter* ally = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {2, 0});
        CardSkillLauncher::Settings().unlocked = {{ItemID::ICE, 15}};
        CardSkillLauncher::LaunchUnlocked(*world);
        StartBattle();
        // Long enough for the blast to land, short enough for its 3 s stun to be still running.
        Seconds(2.2f);
        std::set<MainCharacter*> frozen;
        for (MainCharacter* c : es) {
            EXPECT_EQ(c->Hp(), 85);
            if (Ctl(c)->CurTask() == Ctl(c)->stunTask) frozen.insert(c);
        }
        EXPECT_EQ(static_cast<int>(frozen.size()), n / 2) << n << " enemies";
        EXPECT_EQ(ally->Hp(), 100);
        EXPECT_NE(Ctl(ally)->CurTask(), Ctl(ally)->stunTask);
        // Longer than the whole stun, so it is over even for a unit frozen just before the first
        // check.
        Seconds(3.2f);
        for (MainCharacter* c : es) EXPECT_NE(Ctl(c)->CurTask(), Ctl(c)->stunTask) << "3 s stun";
        TearDown();
    }
    SetUp();
}

}  // namespace
}  // namespace mf::test
