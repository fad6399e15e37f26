// The standard tasks: walking into reach, the attack loop and its timing, ranged units that
// stand still, waiting for the card skills.
#include <gtest/gtest.h>

#include "characters/AnimData.h"
#include "characters/CharacterAttackTask.h"
#include "characters/CharacterWaitForStart.h"
#include "tests/characters/BattleFixture.h"

namespace mf::test {
namespace {

// Records the frame of the first swing and of the first health change, then compares the two, so
// the damage must come from the animation's event and not from the start of the attack.
TEST_F(BattleTest, MeleeWalksIntoReachAndStrikesAtTheEvent) {
    MainCharacter* p = Spawn(ItemID::Danh_Gan_1, CharacterSide::Player, {1, 0});
    MainCharacter* e = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {3, 6});
    // -1 stands for not seen yet. The callbacks write only while it is negative, so later swings
    // and hits do not overwrite the first.
    std::int64_t swingFrame = -1, hitFrame = -1;
    p->onPlayAnim = [&](const AnimData& a, bool, float, bool) {
        if (a.id == AnimID::Attack && swingFrame < 0) swingFrame = world->frame;
    };
    e->data->hp.AddListener(this, [&](int) {
        if (hitFrame < 0) hitFrame = world->frame;
    });
    StartBattle();
    Seconds(5);
    ASSERT_GE(swingFrame, 0);
    ASSERT_GE(hitFrame, 0);
    // The world runs 60 steps a second, so 0.5 s is 30 frames; one frame either way is allowed.
    EXPECT_NEAR(static_cast<double>(hitFrame - swingFrame), 30, 1) << "0.5 s after the swing";
    EXPECT_LE(BattleVec3::Distance(p->position, e->position), 1.2f);
    EXPECT_EQ(p->Facing(), Direction::Right);
    EXPECT_LT(e->Hp(), 100);
    EXPECT_EQ((100 - e->Hp()) % 10, 0) << "every hit removes exactly the variant's damage";
}

TEST_F(BattleTest, MoveStaysInsideTheBattleArea) {
    MainCharacter* p = Spawn(ItemID::Danh_Gan_1, CharacterSide::Player, {1, 1});
    // The target stands far off at (20, 30) to draw the walk toward the upper limits on both axes.
    // The small margin below is for float rounding.
    Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {20, 30});
    StartBattle();
    Seconds(6);
    EXPECT_LE(p->position.x, world->maxX + 1e-4f);
    EXPECT_LE(p->position.y, world->maxY + 1e-4f);
}

TEST_F(BattleTest, RangedUnitNeverMovesAndShoots) {
    MainCharacter* p = Spawn(ItemID::Danh_Xa_1, CharacterSide::Player, {1, 0});
    MainCharacter* e = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {3, 7});
    const BattleVec3 start = p->position;
    StartBattle();
    Seconds(6);
    // Compared exactly, without a margin: a unit that is never moved gathers no rounding error.
    EXPECT_EQ(p->position, start);
    EXPECT_LT(e->Hp(), 100);
    EXPECT_GT(world->fxCount, 0) << "impact effects where the arrows hit";
}

TEST_F(BattleTest, TargetSteppingAwayStillTakesTheSwingThenTheAttackEnds) {
    // The two start 1 apart, inside the 1.2 reach, so the attack can begin without a walk first.
    MainCharacter* p = Spawn(ItemID::Danh_Gan_1, CharacterSide::Player, {1, 5});
    MainCharacter* e = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {2, 5});
    bool moved = false;
    // The callback runs when the swing's animation starts, which is after the reach test and
    // before the strike, so the target leaves in exactly that gap.
    p->onPlayAnim = [&](const AnimData& a, bool, float, bool) {
        if (a.id == AnimID::Attack && !moved) {
            moved = true;
            e->position = {6, 8};
        }
    };
    StartBattle();
    // 0.7 s covers the strike at 0.5 s, and the health of 90 shows that one hit of 10 has landed.
    Seconds(0.7f);
    ASSERT_TRUE(moved);
    EXPECT_EQ(e->Hp(), 90) << "reach is tested only at the start of the swing";
    // The enemy now stands about 5.8 away, so a second hit in this time would mean the loop went
    // on without testing reach again.
    Seconds(1.f);
    EXPECT_EQ(e->Hp(), 90);
    EXPECT_EQ(Ctl(p)->CurTask()->priority, TaskPriority::Move) << "the next move re-targets";
}

TEST_F(BattleTest, RangedShotIsNotFiredWhenTheTargetDiesDuringTheWindUp) {
    MainCharacter* p = Spawn(ItemID::Danh_Xa_1, CharacterSide::Player, {1, 0});
    MainCharacter* e = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {3, 7});
    bool killed = false;
    // Kills the target as the wind-up starts, with damage equal to its full health of 100, so the
    // shot loses its target before the release.
    p->onPlayAnim = [&](const AnimData& a, bool, float, bool) {
        if (a.id == AnimID::Attack && !killed) {
            killed = true;
            e->GetHitBySkill(100, AnimDirection::Len, ItemID::None, {});
        }
    };
    StartBattle();
    Seconds(3);
    ASSERT_TRUE(killed);
    // Both checks are needed: no live projectile could also mean that one has already landed, and
    // an impact would have left an effect behind.
    EXPECT_EQ(world->LiveProjectileCount(), 0u);
    EXPECT_EQ(world->fxCount, 0);
}

TEST_F(BattleTest, WaitForStartHoldsTheCharacterWhileCardSkillsPlay) {
    struct Case {
        ItemID selected;
        std::vector<ItemID> unlocked;
        float minSeconds, maxSeconds;
    };
    // waitDuration 3: one more second when only ICE is unlocked, none when nothing is selected.
    const Case cases[] = {
        {ItemID::ICE, {ItemID::ICE}, 4.f, 4.6f},
        {ItemID::CAB, {ItemID::CAB, ItemID::ICE}, 3.f, 3.6f},
        {ItemID::Skill_None, {ItemID::CAB}, 0.f, 0.1f},
    };
    // Each case needs its own battle, as the settings and the task list are changed before the
    // start. The upper limits leave some slack above the exact wait.
    for (const Case& c : cases) {
        SetUp();
        auto& s = CardSkillLauncher::Settings();
        s.waitDuration = 3;
        s.selectedSkill = c.selected;
        for (ItemID id : c.unlocked) s.unlocked[id] = 0;
        MainCharacter* p = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {1, 0});
        Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {3, 7});
        auto* ctl = Ctl(p);
        // AddTask appends; the wait goes first instead (taken out before the insert, which must
        // not hold an iterator across the append).
        CharacterTask* wait = ctl->AddTask(std::make_unique<CharacterWaitForStart>());
        // AddTask put the wait last, so pop_back removes just that entry. The list does not own
        // the task, and the pointer stays valid for the insert at the front.
        ctl->taskList.pop_back();
        ctl->taskList.insert(ctl->taskList.begin(), wait);
        // The wait must run only once; if it looped, the queue would come back to it.
        ctl->taskList.front()->loop = false;
        ctl->Init();
        StartBattle();
        int frames = 0;
        // Counts the steps for which the wait is the current task. CurTask is tested for null
        // first, and the limit of 600 turns a wait that never ends into a failed upper bound.
        while (ctl->CurTask() && ctl->CurTask()->priority == TaskPriority::Wait && frames < 600) {
            world->Step();
            ++frames;
        }
        // 60 steps make a second, so 240 counted frames are 4.0 s, the least allowed for ICE
        // alone.
        const float waited = static_cast<float>(frames) / 60.f;
        EXPECT_GE(waited, c.minSeconds) << ToString(c.selected);
        EXPECT_LE(waited, c.maxSeconds) << ToString(c.selected);
        TearDown();
    }
    // Gives the framework's own TearDown a built fixture after the last round tore its battle
    // down.
    SetUp();
}

}  // namespace
}  // namespace mf::test
