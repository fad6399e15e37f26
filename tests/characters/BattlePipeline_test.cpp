// The character core: trigger rules of the pipeline, the task queue, targeting, damage, death
// and the end of a match.
#include <gtest/gtest.h>

#include <algorithm>

#include "characters/BattleMatch.h"
#include "characters/CharacterDieTask.h"
#include "characters/CharacterEndGameTask.h"
#include "characters/CharacterHitTask.h"
#include "characters/CharacterStunTask.h"
#include "characters/CharacterTask.h"
#include "tests/characters/BattleFixture.h"

namespace mf::test {
namespace {

// Counts its runs and then hands over to the base Run, so apart from the counter it goes through
// the queue like a plain CharacterTask.
struct CountingTask : CharacterTask {
    int runs = 0;
    void Run() override {
        ++runs;
        CharacterTask::Run();
    }
};

using State = BaseCharacter::State;

// A unit here starts with 100 hit points, so two hits of 10 leave 80. The timing separates a
// restarted reaction from one that merely runs out: the checks fall 0.7 s after the first hit and
// then 0.7 s after the second, against a reaction of 0.5 s.
TEST_F(BattleTest, SecondHitRestartsTheHitReaction) {
    MainCharacter* a = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {0, 0});
    MainCharacter* e = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {5, 5});
    StartBattle();
    auto* ctl = Ctl(a);
    a->GetHit(e, 10, AnimDirection::Len, ItemID::None, {});
    // A trigger is only queued by GetHit; a few frames must pass before the controller makes it
    // the current task.
    Steps(3);
    ASSERT_EQ(ctl->CurTask(), ctl->hitTask);
    Seconds(0.4f);  // the 0.5 s reaction is nearly over
    a->GetHit(e, 10, AnimDirection::Len, ItemID::None, {});
    Seconds(0.3f);  // past the end of the first reaction
    EXPECT_EQ(ctl->CurTask(), ctl->hitTask) << "the second hit restarts the reaction";
    // 0.3 s + 0.4 s = 0.7 s since the second hit, so the restarted reaction must be over as well.
    Seconds(0.4f);
    EXPECT_NE(ctl->CurTask(), ctl->hitTask);
    EXPECT_EQ(a->Hp(), 80);
    // The attacker stands at x 5 and the unit at x 0, hence Right.
    EXPECT_EQ(a->hitDirection, Direction::Right) << "turns toward the attacker";
}

// A hit that kills asks for a death and not for a hit reaction as well. The test checks this
// twice: in the trigger queue right after the hit, and frame by frame while the death plays.
TEST_F(BattleTest, KillingHitPlaysOnlyTheDeath) {
    MainCharacter* a = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {0, 0});
    Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {5, 5});
    int deaths = 0;
    GameEvent::OnCharacterDie.AddListener(this, [&](CharacterSide s) {
        EXPECT_EQ(s, CharacterSide::Player);
        ++deaths;
    });
    StartBattle();
    auto* ctl = Ctl(a);
    // Damage is not clamped at zero: 100 - 150 leaves -50, the value that must still stand after
    // the later hit of 5. A null attacker is accepted.
    a->GetHit(nullptr, 150, AnimDirection::Xuong, ItemID::None, {});
    // State, collider and queue are checked before the world steps, so death takes effect inside
    // GetHit itself and does not wait for its task to start.
    ASSERT_EQ(ctl->triggerTasks.size(), 1u);
    EXPECT_EQ(ctl->triggerTasks.front(), ctl->dieTask);
    EXPECT_EQ(a->GetState(), State::Die);
    EXPECT_FALSE(a->collider.enabled);
    bool sawHit = false;
    for (int i = 0; i < 50; ++i) {
        world->Step();
        // The alive test comes first because the die task may give the unit back to its pool
        // during these 50 frames, after which its current task says nothing about this fight.
        sawHit |= a->alive && ctl->CurTask() == ctl->hitTask;
    }
    EXPECT_FALSE(sawHit);
    a->GetHit(nullptr, 5, AnimDirection::Len, ItemID::None, {});  // ignored: no hit points left
    EXPECT_EQ(a->Hp(), -50);
    Seconds(1.f);
    EXPECT_FALSE(a->alive) << "the die task returns the character to its pool";
    // The enemy is the one character left in the world.
    EXPECT_EQ(world->Characters().size(), 1u);
    EXPECT_EQ(deaths, 1);
}

// Follows two hits around a stun. The first comes in the same frame as the stun and loses its
// reaction to the higher priority; the second comes during the stun and has its reaction kept for
// later. Both take their damage at once: 100 - 10 - 10 = 80.
TEST_F(BattleTest, StunBeatsHitAndHitWaitsForTheStunToEnd) {
    MainCharacter* a = Spawn(ItemID::Danh_Gan_3, CharacterSide::Enemy, {0, 5});
    Spawn(ItemID::Danh_Xa_2, CharacterSide::Player, {5, 0});
    StartBattle();
    auto* ctl = Ctl(a);
    ctl->AddTriggerTask(ctl->stunTask);
    a->GetHit(nullptr, 10, AnimDirection::Len, ItemID::None, {});
    ASSERT_EQ(ctl->triggerTasks.size(), 1u);
    EXPECT_EQ(ctl->triggerTasks.front(), ctl->stunTask) << "452 beats 400 in the same frame";
    Steps(5);
    ASSERT_EQ(ctl->CurTask(), ctl->stunTask);
    // The stun slows the animation to a tenth instead of stopping it.
    EXPECT_FLOAT_EQ(a->animTimeScale, 0.1f);
    a->GetHit(nullptr, 10, AnimDirection::Len, ItemID::None, {});
    EXPECT_EQ(a->Hp(), 80) << "damage lands at once";
    Seconds(1.f);
    EXPECT_EQ(ctl->CurTask(), ctl->stunTask) << "the hit does not interrupt the stun";
    // With the second before it this makes 3.1 s, just past the 3 s stun and still inside the 0.5
    // s reaction that follows. A longer wait would miss the reaction.
    Seconds(2.1f);
    EXPECT_EQ(ctl->CurTask(), ctl->hitTask) << "the queued hit plays when the stun ends";
    EXPECT_FLOAT_EQ(a->animTimeScale, 1.f);
}

TEST_F(BattleTest, DeathPreemptsStunAndRestoresTheTimeScale) {
    MainCharacter* a = Spawn(ItemID::Danh_Gan_3, CharacterSide::Enemy, {0, 5});
    Spawn(ItemID::Danh_Xa_2, CharacterSide::Player, {5, 0});
    StartBattle();
    auto* ctl = Ctl(a);
    ctl->AddTriggerTask(ctl->stunTask);
    Steps(5);
    ASSERT_EQ(ctl->CurTask(), ctl->stunTask);
    // Exactly 100 brings the unit to 0 hit points, which already counts as dead.
    a->GetHit(nullptr, 100, AnimDirection::Len, ItemID::None, {});
    Steps(3);
    EXPECT_EQ(ctl->CurTask(), ctl->dieTask);
    // The stun is cut short here, so its slow-down has to be undone on interruption too, or the
    // death would play at a tenth of its speed.
    EXPECT_FLOAT_EQ(a->animTimeScale, 1.f);
}

// Die is final: neither the end of the match nor a direct ChangeState replaces it. The second half
// raises a loss after the win, to show which units a loss touches.
TEST_F(BattleTest, NothingChangesAfterDieAndTheLosersKeepTheirTask) {
    MainCharacter* dead = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {0, 0});
    MainCharacter* p = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {2, 0});
    MainCharacter* e = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {2, 6});
    StartBattle();
    Steps(5);
    dead->GetHit(nullptr, 100, AnimDirection::Len, ItemID::None, {});
    GameEvent::OnEndGame.Invoke(true);
    EXPECT_EQ(dead->GetState(), State::Die);
    dead->ChangeState(State::Start);
    EXPECT_EQ(dead->GetState(), State::Die);

    // A lost match: the enemies celebrate, the player's units are left as they are.
    MainCharacter* q = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {4, 0});
    q->ChangeState(State::Start);
    GameEvent::OnEndGame.Invoke(false);
    EXPECT_EQ(q->GetState(), State::Start);
    // The state names the result of the match for the player, not for the unit: an enemy in Lose
    // is celebrating.
    EXPECT_EQ(e->GetState(), State::Lose);
    EXPECT_EQ(p->GetState(), State::Win) << "the earlier win already decided this one";
    Steps(3);
    EXPECT_EQ(Ctl(e)->CurTask(), Ctl(e)->endGameTask);
}

TEST_F(BattleTest, NonLoopingTaskRunsOnceLoopingTaskComesBack) {
    MainCharacter* a = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {0, 0});
    Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {5, 5});
    auto* ctl = Ctl(a);
    // Drops the unit's own tasks so that the two counting tasks are the whole queue.
    ctl->taskList.clear();
    auto once = std::make_unique<CountingTask>();
    once->loop = false;
    // Raw pointer taken before the move below, which hands the task itself to the controller.
    auto* o = once.get();
    auto* r = static_cast<CountingTask*>(ctl->AddTask(std::make_unique<CountingTask>()));
    ctl->AddTask(std::move(once));
    // Init follows the last AddTask and precedes the battle, so that it works on the finished
    // list.
    ctl->Init();
    StartBattle();
    Steps(60);
    EXPECT_EQ(o->runs, 1);
    // A lower bound: ten runs in 60 frames show that the looping task keeps returning, without
    // fixing how many frames one run takes.
    EXPECT_GE(r->runs, 10);
    EXPECT_EQ(std::count(ctl->tasks.begin(), ctl->tasks.end(), o), 0);
}

TEST_F(BattleTest, QueueWithNothingRunnableIdlesAFrameInsteadOfSpinning) {
    MainCharacter* a = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {0, 0});
    Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {5, 5});
    auto* ctl = Ctl(a);
    ctl->taskList.clear();
    auto* t = static_cast<CountingTask*>(ctl->AddTask(std::make_unique<CountingTask>()));
    // A rate of 0 keeps the sole task from being picked, so the queue has an entry but nothing it
    // can run.
    t->rate = 0;
    ctl->Init();
    StartBattle();
    Steps(10);
    EXPECT_EQ(t->runs, 0);
    // At least one idle frame per step: the search for a task gives up for the frame rather than
    // looping on.
    EXPECT_GE(ctl->idleFrames, 10);
    // Triggers still get through while the queue idles.
    a->GetHit(nullptr, 1, AnimDirection::Len, ItemID::None, {});
    Steps(2);
    EXPECT_EQ(ctl->CurTask(), ctl->hitTask);
}

// The distances from p are 0.1 to the ally, 0.5 to the dead enemy and 1 to both right and left.
// The ally and the dead one are passed over, and right wins the tie because it was spawned before
// left.
TEST_F(BattleTest, TargetIsTheNearestLivingEnemyEarlierInRegistryOnTies) {
    MainCharacter* p = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {2, 2});
    MainCharacter* dead = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {2, 2.5f});
    MainCharacter* right = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {3, 2});
    MainCharacter* left = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {1, 2});
    Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {2, 2.1f});  // an ally, nearer
    // Setting hit points to 0 or below is enough to stop being a target; no death task has to run
    // first.
    dead->SetHp(0);
    CharacterTask* task = Ctl(p)->taskList.front();
    EXPECT_EQ(task->GetTarget(), right);
    right->SetHp(-1);
    EXPECT_EQ(task->GetTarget(), left);
    left->SetHp(0);
    EXPECT_EQ(task->GetTarget(), nullptr);
}

// Of the three hits, 7 and 13 count, 100 - 20 = 80, and they are shown as negative numbers in the
// order they landed.
TEST_F(BattleTest, DamageNumbersAndSkillHits) {
    MainCharacter* a = Spawn(ItemID::Danh_Gan_3, CharacterSide::Enemy, {0, 5});
    std::vector<int> shown;
    world->onDamageNumber = [&](MainCharacter*, int v) { shown.push_back(v); };
    StartBattle();
    a->GetHit(nullptr, 7, AnimDirection::Len, ItemID::None, {});
    a->GetHitBySkill(0, AnimDirection::Len, ItemID::None, {});
    a->GetHitBySkill(13, AnimDirection::Len, ItemID::Attack_fx_1, {0, 1.5f, 0});
    EXPECT_EQ(a->Hp(), 80);
    EXPECT_EQ(shown, (std::vector<int>{-7, -13})) << "a skill hit of 0 shows no number";
    // There is no attacker to turn toward in these hits, and this enemy ends up facing Left.
    EXPECT_EQ(a->hitDirection, Direction::Left);
    EXPECT_TRUE(Ctl(a)->triggerTasks.size() == 1 && Ctl(a)->triggerTasks.front() == Ctl(a)->hitTask)
        << "only the character's own attacks trigger the hit reaction";
}

TEST_F(BattleTest, DepthOrderWhileActing) {
    // A y between whole rows makes the expected order depend on how it is rounded as well as on
    // its scale.
    MainCharacter* a = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {0, 2.55f});
    a->UpdateDepth();
    EXPECT_EQ(a->sortingOrder, 974);
}

TEST_F(BattleTest, MatchEndsWithTheLastDeathOrAsALossAtTheTimeLimit) {
    // Two sides that never reach each other: the time limit ends it through the Lose path.
    Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {0, 0});
    MainCharacter* e = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {5, 8});
    BattleMatch match(*world);
    std::vector<bool> ends;
    GameEvent::OnEndGame.AddListener(this, [&](bool w) { ends.push_back(w); });
    match.Start(false);
    while (!match.Decided() && world->time < 200) match.Step();
    EXPECT_EQ(match.state, GameState::Lose);
    EXPECT_TRUE(match.timedOut);
    // The tolerance covers a few frames, since the limit is noticed on a step and not at the exact
    // moment.
    EXPECT_NEAR(match.endTime, 90.f, 0.05f);
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_EQ(e->GetState(), State::Lose) << "the enemies celebrate as after any loss";

    BattleWorld w2;
    // The new world is made current before anything is spawned in it.
    BattleWorld::SetCurrent(&w2);
    MainCharacter* p2 =
        CharacterTemplates::Spawn(w2, ItemID::Danh_Gan_3, CharacterSide::Player, {0, 0});
    MainCharacter* e2 =
        CharacterTemplates::Spawn(w2, ItemID::MonsterDanhGan1, CharacterSide::Enemy, {1, 0});
    BattleMatch m2(w2);
    m2.Start(false);
    // Kills the last enemy, and the match is decided within the call, without a step. The repeated
    // hit on the dead unit must leave the result as it is.
    e2->GetHit(p2, 100, AnimDirection::Len, ItemID::None, {});
    EXPECT_EQ(m2.state, GameState::Win);
    e2->GetHit(p2, 100, AnimDirection::Len, ItemID::None, {});
    EXPECT_EQ(m2.state, GameState::Win);
    // w2 is a local that ends with this test, so the current world must point back to the
    // fixture's before then.
    BattleWorld::SetCurrent(world.get());
}

}  // namespace
}  // namespace mf::test
