/*
 * Feeds raw pointer input in screen pixels to the relay and records the game events it raises. The
 * fixture sets up a screen, a main camera and the relay in one scene, and its listeners write each
 * event as a word into a list. A test feeds input, ticks the scene and compares the words, because
 * input takes effect through the frames.
 */
#include "board/InputManager.h"

#include <gtest/gtest.h>

#include "core/GameEvent.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace mf {
namespace {

class Relay : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Screen::SetSize(720, 1280);
        GameObject* cam = scene.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({3.3f, 3.9f, -10});
        // Half the view height is 8 units, so 1280 pixels cover 16 units, or 80 pixels each.
        cam->AddComponent<Camera>()->orthographicSize = 8;
        relay = scene.CreateGameObject("InputManager")->AddComponent<InputManager>();
        relay->Init();
        GameEvent::OnPointerPress.AddListener(ListenerKey(this, nullptr),
                                              [this] { events.push_back("press"); });
        GameEvent::OnPointerRelease.AddListener(ListenerKey(this, nullptr),
                                                [this] { events.push_back("release"); });
        GameEvent::OnPointerMove.AddListener(ListenerKey(this, nullptr),
                                             [this](Vec3) { events.push_back("move"); });
    }
    void TearDown() override {
        // The listeners capture this fixture, and the events outlive it, so they must go before
        // the next test.
        GameEvent::ClearDelegates();
        Input::Reset();
    }

    Scene scene{"GameScene"};
    InputManager* relay = nullptr;
    std::vector<std::string> events;
};

TEST_F(Relay, RaisesBoardEventsOnlyInPrepareAndAMoveOnlyWhenThePointChanges) {
    // Not enabled until the match is in Prepare.
    Input::FeedPress({100, 900});
    Engine::Tick(scene);
    // The early press is also released before Prepare, so no held pointer carries over into the
    // next part.
    Input::FeedRelease({100, 900});
    Engine::Tick(scene);
    EXPECT_TRUE(events.empty());

    GameEvent::OnGameStateChanged.Invoke(GameState::Prepare);
    Input::FeedPress({100, 900});
    Engine::Tick(scene, 3);  // held still for two more frames: one move only
    Input::FeedMove({140, 900});
    Engine::Tick(scene);
    Input::FeedRelease({140, 900});
    Engine::Tick(scene);
    EXPECT_EQ(events, (std::vector<std::string>{"press", "move", "move", "release"}));
    // The middle of the screen, pixel 360, lies at the camera's x of 3.3. Pixel 140 is 220 to the
    // left, or 2.75 units, which gives 0.55.
    EXPECT_FLOAT_EQ(relay->lastPos.x, 3.3f + (140 - 360) / 80.f);

    // The relay was enabled by Prepare above, so each of these states has to switch it off.
    for (GameState s : {GameState::Playing, GameState::Win, GameState::Lose}) {
        events.clear();
        GameEvent::OnGameStateChanged.Invoke(s);
        Input::FeedPress({300, 500});
        Engine::Tick(scene, 2);
        Input::FeedRelease({300, 500});
        Engine::Tick(scene);
        EXPECT_TRUE(events.empty()) << static_cast<int>(s);
    }
}

}  // namespace
}  // namespace mf
