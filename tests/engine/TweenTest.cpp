/*
 * Runs tweens against one object frame by frame and checks the values they write, their completion
 * callbacks and how they end early. Thirty frames make up half a second here, so frame counts read
 * as tween time in sixtieths of a second. Tweens write straight into the transform or color they
 * were given, and the tests read the result back from there.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"

namespace mf::test {
namespace {

struct Tinted : Component {
    Color color = Color::white();
};

class TweenTest : public EngineTest {
protected:
    GameObject* go = scene.CreateGameObject("t");
    Transform& tf = go->transform();
};

TEST_F(TweenTest, MoveEndsExactlyOnTargetAndCallsBackOnce) {
    int done = 0;
    Tween::Move(tf, {3, 6, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { ++done; });
    Frames(15);
    EXPECT_EQ(done, 0);
    Vec3 mid = tf.position();
    EXPECT_GT(mid.x, 0.0f);
    Frames(15);
    EXPECT_EQ(done, 1);
    // Exact equality is required although OutBack overshoots, so the last step has to land on the
    // target value itself.
    EXPECT_EQ(tf.position(), (Vec3{3, 6, 0}));
    Frames(10);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(scene.tweens().count(), 0u);
}

TEST_F(TweenTest, RealtimeTweenRunsWhileTimeScaleIsZero) {
    auto* tint = go->AddComponent<Tinted>();
    bool scaled = false, real = false;
    Tween::Scale(tf, 2.0f, 1.0f).OnComplete([&] { scaled = true; });
    Tween::Fade(*tint, tint->color, 0.0f, 1.0f).SetRealtime().OnComplete([&] { real = true; });
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_TRUE(real);
    EXPECT_FLOAT_EQ(tint->color.a, 0.0f);
    EXPECT_FLOAT_EQ(tint->color.r, 1.0f);  // only alpha fades
    EXPECT_FALSE(scaled);
    EXPECT_EQ(tf.localScale(), Vec3::one());
}

TEST_F(TweenTest, DelayPostponesStartAndStartValueIsTakenThen) {
    Tween::MoveX(tf, 10.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(15);
    tf.SetPosition({4, 1, 0});  // moved during the delay: the tween starts from here
    Frames(15);
    EXPECT_FLOAT_EQ(tf.position().x, 4.0f);
    Frames(15);
    // The delay ends after 30 frames; 15 more are half of the move, so x is 4 + (10 - 4) * 0.5 =
    // 7.
    EXPECT_NEAR(tf.position().x, 7.0f, 1e-4);
    EXPECT_FLOAT_EQ(tf.position().y, 1.0f);
}

TEST_F(TweenTest, PunchComesBackToStart) {
    tf.SetLocalScale({1, 1, 1});
    Tween::PunchScale(tf, {0.3f, 0.3f, 0}, 0.4f, 8, 0.5f);
    Frames(2);
    EXPECT_NE(tf.localScale(), Vec3::one());
    Frames(30);
    EXPECT_EQ(tf.localScale(), Vec3::one());
}

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
    int done = 0;
    TweenHandle h = Tween::Move(tf, {1, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    Frames(5);
    EXPECT_TRUE(h.IsActive());
    // Kill finds the tween through the object that owns the transform and returns how many it
    // ended.
    EXPECT_EQ(Tween::Kill(*go), 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(done, 0);
    Tween::Move(tf, {5, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    // With true, the tween jumps to its end value and calls back inside Kill, with no frame
    // needed.
    Tween::Kill(*go, true);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tf.position().x, 5.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsTweenSilently) {
    auto* tint = go->AddComponent<Tinted>();
    int done = 0;
    Tween::Fade(*tint, tint->color, 0.0f, 0.2f).OnComplete([&] { ++done; });
    Tween::Move(tf, {1, 1, 0}, 0.2f).OnComplete([&] { ++done; });
    GameObject::Destroy(go);
    Frames(30);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(scene.tweens().count(), 0u);
}

TEST_F(TweenTest, YoyoLoopsEndWhereTheyStarted) {
    int done = 0;
    Tween::MoveY(tf, 2.0f, 0.25f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
    // Fifteen frames reach the turning point between the two loops; the tolerance allows for a
    // step just before or after it.
    Frames(15);
    EXPECT_NEAR(tf.position().y, 2.0f, 0.3f);
    Frames(20);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(tf.position().y, 0.0f);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop counts up to InOutBounce, so a curve placed after it in the enum would not be
    // tested.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(EaseEvaluate(static_cast<Ease>(e), 0.0f), 0.0f) << e;
        EXPECT_NEAR(EaseEvaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6) << e;
        // Just short of the end the curve must already be close to 1, which rules out a jump at
        // the last step.
        EXPECT_NEAR(EaseEvaluate(static_cast<Ease>(e), 0.9999f), 1.0f, 0.01) << e;
    }
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
}

}  // namespace
}  // namespace mf::test
