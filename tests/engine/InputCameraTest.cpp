/*
 * Checks how queued pointer events are spread over frames and how the camera converts between
 * pixels and world units. The input tests call BeginFrame themselves instead of ticking the scene,
 * so one call stands for one frame of input. Input is static state, and a test may end with the
 * button held; the fixture's reset keeps that from reaching the next test.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace mf::test {
namespace {

class InputCameraTest : public EngineTest {};

TEST_F(InputCameraTest, PressAndReleaseFedTogetherGiveSeparateFrames) {
    Input::FeedPress({10, 20});
    Input::FeedMove({30, 40});
    Input::FeedRelease({50, 60});
    // Takes the press and the move but stops before the release: both transitions in one frame
    // would hide a quick tap from code that polls once a frame.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::pointerPosition(), (Vec2{30, 40}));  // moves up to the next transition
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::pointerPosition(), (Vec2{50, 60}));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::hasPendingEvents());
}

TEST_F(InputCameraTest, HeldStaysTrueBetweenPressAndRelease) {
    Input::FeedPress({1, 1});
    Input::BeginFrame();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::FeedPress({2, 2});  // a second press while held is only a move
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::pointerPosition(), (Vec2{2, 2}));
}

TEST_F(InputCameraTest, ScreenAndWorldMapBothWays) {
    Screen::SetSize(720, 1280);
    GameObject* g = scene.CreateGameObject("cam");
    g->SetTag("MainCamera");
    g->transform().SetPosition({1, 2, -10});
    auto* cam = g->AddComponent<Camera>();
    // Half the visible height: 1280 pixels cover 16 units, so the left edge is 8 * 720 / 1280 =
    // 4.5 units from the centre and the top is at 2 + 8 = 10.
    cam->orthographicSize = 8;
    EXPECT_EQ(Camera::main(), cam);
    // Centre of the screen is the camera position; top-left is up and left.
    Vec3 c = cam->ScreenToWorldPoint({360, 640, 10});
    EXPECT_NEAR(c.x, 1, 1e-5);
    EXPECT_NEAR(c.y, 2, 1e-5);
    // The z passed in counts from the camera: -10 + 10 = 0.
    EXPECT_NEAR(c.z, 0, 1e-5);
    Vec3 tl = cam->ScreenToWorldPoint({0, 0, 0});
    EXPECT_NEAR(tl.x, 1 - 8 * 720.0f / 1280.0f, 1e-4);
    EXPECT_NEAR(tl.y, 10, 1e-4);
    Vec3 s = cam->WorldToScreenPoint({-2.5f, 4.5f, 0});
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, -2.5f, 1e-4);
    EXPECT_NEAR(back.y, 4.5f, 1e-4);
}

}  // namespace
}  // namespace mf::test
