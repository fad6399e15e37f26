/*
 * Runs coroutines on components and on a scene and checks when they resume, what stops them and
 * that their frames are freed. StartRoutine runs the body at once up to its first wait, and the
 * rest runs during Frames(), at 60 steps to the second. Most routines here hold a Tracker, whose
 * live count must be back at zero when the fixture is torn down. A test that starts an endless
 * routine therefore has to stop it, or its owner, before it ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace mf::test {
namespace {

// Counts live instances: a routine frame holding one shows whether the frame was freed.
struct Tracker {
    static inline int alive = 0;
    Tracker() { ++alive; }
    // Copies are counted as well, since their destructor lowers the count like any other.
    Tracker(const Tracker&) { ++alive; }
    ~Tracker() { --alive; }
};

struct Host : Component {};

// The counter is reached through a pointer kept in the coroutine frame, so it must outlive the
// routine.
Routine WaitGame(double s, int* done) {
    Tracker t;
    co_await Wait(s);
    ++*done;
}

Routine WaitReal(double s, int* done) {
    Tracker t;
    co_await WaitRealtime(s);
    ++*done;
}

// Never ends by itself: it counts once at the start and once in each frame after that.
Routine CountFrames(int* frames) {
    Tracker t;
    for (;;) {
        ++*frames;
        co_await NextFrame();
    }
}

class RoutineTest : public EngineTest {
protected:
    RoutineTest() { Tracker::alive = 0; }
    // Runs before the base class destroys the scene, so a routine still going at this point is
    // reported as a leak even though the scene would have freed it.
    ~RoutineTest() override { EXPECT_EQ(Tracker::alive, 0) << "a routine frame leaked"; }
    Host* host = scene.CreateGameObject("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, GameWaitFollowsTimeScaleAndRealWaitDoesNot) {
    int game = 0, real = 0;
    host->StartRoutine(WaitGame(1.0, &game));
    host->StartRoutine(WaitReal(1.0, &real));
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(game, 0);  // paused game time
    EXPECT_EQ(real, 1);  // exactly one second of real time: 60 steps
    Time::SetTimeScale(2.0f);
    // 29 steps at scale 2 make 58/60 s, just short of the wait.
    Frames(29);
    EXPECT_EQ(game, 0);
    Frames(1);  // 30 steps at scale 2 = 1 s of game time
    EXPECT_EQ(game, 1);
    EXPECT_EQ(host->runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StartRunsToFirstWaitAndWaitsResumeNoEarlierThanNextFrame) {
    int frames = 0;
    host->StartRoutine(CountFrames(&frames));
    EXPECT_EQ(frames, 1);  // ran at once up to its first wait
    Frames(3);
    EXPECT_EQ(frames, 4);
    int zero = 0;
    host->StartRoutine(WaitGame(0.0, &zero));
    EXPECT_EQ(zero, 0);  // a zero wait still takes a frame
    Frames();
    EXPECT_EQ(zero, 1);
    host->StopAllRoutines();
}

TEST_F(RoutineTest, WaitUntilPassesAtOnceOrChecksEachFrame) {
    bool flag = true;
    int steps = 0;
    // The lambda captures nothing and takes pointers as parameters: parameters are copied into the
    // coroutine frame, while captures would stay in the lambda object and dangle if that went
    // first.
    auto body = [](bool* f, int* s) -> Routine {
        co_await WaitUntil([f] { return *f; });
        ++*s;
        *f = false;
        co_await WaitUntil([f] { return *f; });
        ++*s;
    };
    host->StartRoutine(body(&flag, &steps));
    // The first condition held already, so the body went straight on, cleared the flag and stopped
    // at the second wait.
    EXPECT_EQ(steps, 1);
    Frames(5);
    EXPECT_EQ(steps, 1);
    flag = true;
    Frames();
    EXPECT_EQ(steps, 2);
}

// Each stage appends a digit, 1 and 2 here, 3 and 4 in Outer, so the number reads as the order in
// which things ran.
Routine Inner(int* log) {
    Tracker t;
    *log = *log * 10 + 1;
    co_await NextFrame();
    *log = *log * 10 + 2;
}

Routine Outer(int* log) {
    Tracker t;
    co_await Inner(log);
    *log = *log * 10 + 3;
    co_await Inner(log);
    *log = *log * 10 + 4;
}

TEST_F(RoutineTest, NestedRoutineResumesItsCaller) {
    int log = 0;
    host->StartRoutine(Outer(&log));
    EXPECT_EQ(log, 1);
    Frames();
    EXPECT_EQ(log, 1231);  // inner ends, outer goes on into the second inner the same frame
    Frames();
    // The second Inner adds its 2, and Outer ends with 4 in the same frame.
    EXPECT_EQ(log, 123124);
}

TEST_F(RoutineTest, DeactivatingDestroyingOrStoppingFreesFrames) {
    int a = 0, b = 0, c = 0;
    GameObject* other = scene.CreateGameObject("other");
    Host* h2 = other->AddComponent<Host>();
    host->StartRoutine(CountFrames(&a));
    RoutineHandle hb = h2->StartRoutine(CountFrames(&b));
    RoutineHandle hc = host->StartRoutine(Outer(&c));
    EXPECT_TRUE(hb.IsRunning());
    EXPECT_EQ(Tracker::alive, 4);  // CountFrames x2, Outer + its Inner

    host->gameObject().SetActive(false);  // stops host's routines, nested included
    EXPECT_FALSE(hc.IsRunning());
    // Outer, its Inner and host's CountFrames are gone; the one left belongs to the other object.
    EXPECT_EQ(Tracker::alive, 1);
    host->gameObject().SetActive(true);
    Frames();
    EXPECT_EQ(a, 1);  // not restarted by activation

    GameObject::Destroy(other);  // stops at once, not at the end of the frame
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_EQ(Tracker::alive, 0);

    EXPECT_EQ(host->StartRoutine(CountFrames(&a)).IsRunning(), true);
    host->gameObject().SetActive(false);
    // The refused routine must not keep its frame either, or the fixture's count would show it.
    EXPECT_FALSE(host->StartRoutine(CountFrames(&a)).IsRunning());  // refused while inactive
}

TEST_F(RoutineTest, RoutineCanStopItselfAndItsOwnerMidStep) {
    // Run() is a member coroutine and uses its component after each wait, so the component has to
    // outlive the routine or stop it.
    struct SelfStopper : Component {
        int after = 0;
        Routine Run() {
            Tracker t;
            co_await NextFrame();
            StopAllRoutines();  // the frame is freed once this step suspends
            // Still runs, because stopping does not cut the current step short; that is why after
            // ends at 1.
            ++after;
            co_await NextFrame();
            ++after;  // never reached
        }
    };
    auto* s = scene.CreateGameObject("s")->AddComponent<SelfStopper>();
    s->StartRoutine(s->Run());
    // More frames than needed, so that a wrong resumption would show as after == 2.
    Frames(3);
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(s->runningRoutineCount(), 0u);

    struct Killer : Component {
        Routine Run() {
            Tracker t;
            co_await NextFrame();
            gameObject().SetActive(false);  // pooled mid-step
            // The owner is inactive by now, so this wait must end the routine instead of queueing
            // it again.
            co_await Wait(1.0);
        }
    };
    auto* k = scene.CreateGameObject("k")->AddComponent<Killer>();
    k->StartRoutine(k->Run());
    Frames(2);
    EXPECT_EQ(k->runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StoppedHandleStaysStaleWhenSlotIsReused) {
    int a = 0;
    RoutineHandle first = host->StartRoutine(CountFrames(&a));
    host->StopRoutine(first);
    // May take over the slot just freed, so a handle has to identify the routine and not merely
    // its slot.
    RoutineHandle second = host->StartRoutine(CountFrames(&a));
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    host->StopRoutine(first);  // must not stop the new one
    EXPECT_TRUE(second.IsRunning());
    host->StopRoutine(second);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    auto bad = []() -> Routine {
        Tracker t;
        co_await NextFrame();
        // Thrown during a tick. It must not escape from Frames(), which would end the test, nor
        // keep the other routine from running.
        throw std::runtime_error("boom");
    };
    int frames = 0;
    host->StartRoutine(bad());
    host->StartRoutine(CountFrames(&frames));
    Frames(2);
    // One at the start and one in each of the two frames, so none was lost to the exception.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(host->runningRoutineCount(), 1u);
    host->StopAllRoutines();
}

TEST_F(RoutineTest, SceneGoingAwayFreesEveryFrame) {
    int n = 0;
    {
        Scene s("temp");
        Host* h = s.CreateGameObject("h")->AddComponent<Host>();
        h->StartRoutine(Outer(&n));
        // Owned by the scene itself, not by a component, so both kinds of owner are covered when
        // the block ends, with the nested Inner as well.
        s.StartRoutine(CountFrames(&n));
    }
    EXPECT_EQ(Tracker::alive, 0);
}

}  // namespace
}  // namespace mf::test
