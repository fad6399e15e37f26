// The special moves: the skill burst and the ultimate aim at the nearest enemy on their own, the
// blink jumps within its band, and the stun freezes the character in an ice block.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "characters/Bullet.h"
#include "characters/CharacterSkillTask.h"
#include "characters/CharacterStunTask.h"
#include "characters/CharacterTocBienTask.h"
#include "characters/CharacterUltimateSkill.h"
#include "characters/SkillUltimateBullet.h"
#include "characters/Skill_ICE.h"
#include "tests/characters/BattleFixture.h"

namespace mf::test {
namespace {

// Gives the character a single ordinary task.
template <class T>
T* OnlyTask(BaseCharacterController* ctl) {
    // The list holds plain pointers, so clearing it only takes the default tasks out of the queue.
    // Init runs after the add so that it starts from a list with the one task. The cast holds
    // because AddTask returns the object just made as T, under its base type.
    ctl->taskList.clear();
    auto* t = static_cast<T*>(ctl->AddTask(std::make_unique<T>()));
    ctl->Init();
    return t;
}

// Wraps a task type to count how often the queue starts it. The count goes up before T::Run, so a
// run that ends inside Run is counted too.
template <class T>
struct Counted : T {
    int runs = 0;
    void Run() override {
        ++runs;
        T::Run();
    }
};

TEST_F(BattleTest, SkillTakesTheNearestEnemyAndFiresOneOrTwoShots) {
    // Nothing assigns the skill's target: it picks the nearest enemy itself when it starts.
    std::set<int> burstSizes;
    // Fixed seeds make the random burst size repeatable. Each round builds and tears down its own
    // battle, because the health checks need fresh units.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SetUp();
        CollectionUtil::Seed(seed);
        MainCharacter* p = Spawn(ItemID::Danh_Xa_2, CharacterSide::Player, {2, 0});
        // The near enemy is 5 away from the player, the far one about 8.2 (2 across, 8 up), so the
        // choice by distance has only one right answer.
        MainCharacter* nearE = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {2, 5});
        MainCharacter* farE = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {4, 8});
        auto* skill = OnlyTask<CharacterSkillTask>(Ctl(p));
        // Without looping the skill runs once, so the damage counted after four seconds comes from
        // a single burst.
        skill->loop = false;
        StartBattle();
        ASSERT_EQ(Ctl(p)->CurTask(), skill);
        Seconds(4);
        const int lost = 100 - nearE->Hp();
        ASSERT_TRUE(lost == 10 || lost == 20) << "one or two shots of 10, seed " << seed;
        burstSizes.insert(lost / 10);
        EXPECT_EQ(farE->Hp(), 100);
        TearDown();
    }
    // A single seed shows one burst size; over the twelve seeds both must turn up, or the choice
    // is not random.
    EXPECT_EQ(burstSizes, (std::set<int>{1, 2}));
    // The last round tore the battle down, and the framework calls TearDown once more after the
    // body, so a built fixture is put back for it.
    SetUp();
}

TEST_F(BattleTest, SkillAndUltimateEndAtOnceWithoutAnEnemy) {
    MainCharacter* p = Spawn(ItemID::Danh_Xa_2, CharacterSide::Player, {2, 0});
    auto* ctl = Ctl(p);
    ctl->taskList.clear();
    // Both tasks stay looping here, so with no target the queue passes between them. Four runs in
    // 20 steps mean that neither holds the character.
    auto* s = static_cast<Counted<CharacterSkillTask>*>(
        ctl->AddTask(std::make_unique<Counted<CharacterSkillTask>>()));
    auto* u = static_cast<Counted<CharacterUltimateSkill>*>(
        ctl->AddTask(std::make_unique<Counted<CharacterUltimateSkill>>()));
    ctl->Init();
    StartBattle();
    Steps(20);
    EXPECT_EQ(world->LiveProjectileCount(), 0u);
    EXPECT_GE(s->runs + u->runs, 4) << "each run ends at once and the queue moves on";
    EXPECT_TRUE(p->currentAnim == nullptr ||
                (p->currentAnim->id != AnimID::Skill && p->currentAnim->id != AnimID::Ultimate));
}

TEST_F(BattleTest, UltimateKeepsStrikingItsTargetUntilItDies) {
    MainCharacter* p = Spawn(ItemID::Danh_Xa_2, CharacterSide::Player, {2, 0});
    MainCharacter* e = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {2, 5});
    MainCharacter* other = Spawn(ItemID::MonsterDanhXa1, CharacterSide::Enemy, {4, 8});
    // With 10 per strike, 25 health goes 15, 5, -5. The third strike kills, and health is not
    // clamped at 0.
    e->SetHp(25);
    auto* ult = OnlyTask<CharacterUltimateSkill>(Ctl(p));
    StartBattle();
    ASSERT_EQ(Ctl(p)->CurTask(), ult);
    Steps(2);
    EXPECT_EQ(p->currentAnim ? p->currentAnim->id : AnimID::Idle, AnimID::Ultimate);
    // The bound of 600 steps is ten seconds, so an ultimate that stops striking fails the check
    // below instead of hanging the test.
    for (int i = 0; i < 600 && e->Hp() > 0; ++i) world->Step();
    EXPECT_EQ(e->Hp(), -5) << "three falls of 10 on the same target";
    EXPECT_EQ(other->Hp(), 100);
    // The run ended with its target; the next run aims at the other enemy.
    Seconds(4);
    EXPECT_LT(other->Hp(), 100);
}

TEST_F(BattleTest, BlinkLandsInItsBandAboveOrBelow) {
    int up = 0, down = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        SetUp();
        CollectionUtil::Seed(seed);
        // The start height z of 0.3 is there so that the check for z equal to 0 shows the blink
        // puts the character back on the ground.
        MainCharacter* p = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {2, 4, 0.3f});
        Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {2, 9});
        auto* blink = OnlyTask<CharacterTocBienTask>(Ctl(p));
        blink->y = 1;
        blink->loop = false;
        StartBattle();
        Steps(4);
        const BattleVec3 q = p->position;
        EXPECT_LE(std::fabs(q.x - 2), 0.5f);
        EXPECT_EQ(q.z, 0.f);
        // The landing is 1.1 to 1.5 away from the start at y 4, which gives 5.1 to 5.5 above and
        // 2.5 to 2.9 below. A character that never moved takes the else branch and fails there,
        // since 4 is over 2.9.
        if (q.y > 4) {
            ++up;
            EXPECT_TRUE(q.y >= 5.1f - 1e-4f && q.y <= 5.5f + 1e-4f) << q.y;
        } else {
            ++down;
            EXPECT_TRUE(q.y >= 2.5f - 1e-4f && q.y <= 2.9f + 1e-4f) << q.y;
        }
        TearDown();
    }
    EXPECT_GT(up, 0);
    EXPECT_GT(down, 0);
    SetUp();
}

TEST_F(BattleTest, StunFreezesInAnIceBlockThatGoesWithTheCharacter) {
    MainCharacter* e = Spawn(ItemID::Danh_Gan_3, CharacterSide::Enemy, {1, 5});
    Spawn(ItemID::Danh_Xa_2, CharacterSide::Player, {5, 0});
    StartBattle();
    auto* ctl = Ctl(e);
    // SetData gives the length in seconds and must come before the trigger. Three steps plus 2.1
    // seconds then go past the 2 seconds set here.
    ctl->stunTask->SetData(2);
    ctl->AddTriggerTask(ctl->stunTask);
    Steps(3);
    ASSERT_EQ(ctl->CurTask(), ctl->stunTask);
    EXPECT_EQ(LiveCount<Skill_ICE>(*world), 1);
    EXPECT_FLOAT_EQ(e->animTimeScale, 0.1f);
    Seconds(2.1f);
    EXPECT_NE(ctl->CurTask(), ctl->stunTask) << "the stun lasts its own duration";
    EXPECT_FLOAT_EQ(e->animTimeScale, 1.f);
    EXPECT_EQ(LiveCount<Skill_ICE>(*world), 0);

    // The second stun lasts 3 seconds and only a few steps of it pass, so the block cannot have
    // gone by running out; only the death can remove it.
    ctl->stunTask->SetData(3);
    ctl->AddTriggerTask(ctl->stunTask);
    Steps(3);
    ASSERT_EQ(LiveCount<Skill_ICE>(*world), 1);
    e->GetHitBySkill(500, AnimDirection::Len, ItemID::None, {});
    Steps(1);
    EXPECT_EQ(LiveCount<Skill_ICE>(*world), 0) << "a dying character's ice block goes at once";
}

}  // namespace
}  // namespace mf::test
