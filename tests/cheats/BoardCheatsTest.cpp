// The cheats that act on a running match: clearing either side of the board and sizing the
// battle camera, on the board tests' small battle scene.

#include <gtest/gtest.h>

#include "cheats/DebugOptions.h"
#include "engine/Camera.h"
#include "tests/board/BoardFixture.h"

namespace mf {
namespace {

class BoardCheats : public test::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        SetFormation({{ItemID::Danh_Gan_1, 0, 0}, {ItemID::Danh_Xa_1, 2, 0}});
        GameEvent::OnMerge.AddListener(ListenerKey(this, nullptr), [this](MainCharacter* c) {
            merged.push_back(c->characterSide);
        });
        Start();
    }
    int Alive(CharacterSide side) {
        int n = 0;
        for (MainCharacter* c : world.Characters())
            if (c->alive && c->characterSide == side) ++n;
        return n;
    }
    // The saved formation a restart would read.
    std::size_t StoredUnits() {
        User fresh;
        fresh.Init();
        return fresh.doiHinh().quanIDs.size();
    }

    DebugOptions options;
    std::vector<CharacterSide> merged;
};

TEST_F(BoardCheats, ClearingTheEnemiesWinsAndLeavesTheArmy) {
    ASSERT_EQ(Alive(CharacterSide::Enemy), 2);
    options.ClearEnemies();
    EXPECT_EQ(Alive(CharacterSide::Enemy), 0);
    EXPECT_EQ(Alive(CharacterSide::Player), 2);
    EXPECT_EQ(merged, (std::vector<CharacterSide>{CharacterSide::Enemy, CharacterSide::Enemy}));
    EXPECT_EQ(IdAt(2, 3), ItemID::None);  // the cells are free again
    EXPECT_EQ(gm->state(), GameState::Win);
    EXPECT_EQ(StoredUnits(), 2u);
}

TEST_F(BoardCheats, ClearingTheArmyEmptiesTheSavedFormation) {
    options.ClearOwnUnits();
    EXPECT_EQ(Alive(CharacterSide::Player), 0);
    EXPECT_EQ(Alive(CharacterSide::Enemy), 2);
    EXPECT_EQ(merged, (std::vector<CharacterSide>{CharacterSide::Player, CharacterSide::Player}));
    EXPECT_EQ(IdAt(0, 0), ItemID::None);
    EXPECT_TRUE(gm->canMergeFxList.empty());
    EXPECT_EQ(gm->state(), GameState::Prepare);
    EXPECT_EQ(StoredUnits(), 0u);
}

TEST_F(BoardCheats, TheCameraStepsByATenthAndStaysPositive) {
    EXPECT_EQ(options.StepCameraSize(0.1f), 0.0f);  // no battle camera: nothing to size
    Camera* cam = scene->CreateGameObject("Main Camera")->AddComponent<Camera>();
    gm->mainCamera = cam;
    cam->orthographicSize = 9.04f;
    EXPECT_FLOAT_EQ(options.StepCameraSize(0.1f), 9.1f);
    EXPECT_FLOAT_EQ(options.StepCameraSize(-0.1f), 9.0f);
    cam->orthographicSize = 0.1f;
    EXPECT_FLOAT_EQ(options.StepCameraSize(-0.1f), 0.1f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 0.1f);
}

}  // namespace
}  // namespace mf
