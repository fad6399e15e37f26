// The battle scene's host: every hit in its world shows one damage number from the host's own
// pool, with nothing else bound, and the numbers move on with the host's step until they go.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "board/BattleWorldHost.h"
#include "board/GridCreator.h"
#include "characters/DmgItem.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "tests/characters/BattleFixture.h"

namespace mf::test {
namespace {

class BattleWorldHostTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Time::Reset();
        GridCreator::SetInstance(std::make_unique<GridCreator>());
        scene = std::make_unique<Scene>("GameScene");
        host = scene->CreateGameObject("BattleWorld")->AddComponent<BattleWorldHost>();
    }
    void TearDown() override {
        scene.reset();
        GridCreator::SetInstance(nullptr);
        BattleTest::TearDown();
    }
    MainCharacter* Spawn(ItemID id, CharacterSide side, BattleVec3 pos) {
        return CharacterTemplates::Spawn(host->world, id, side, pos);
    }
    void HostSeconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.f + 0.5f); ++i) {
            Time::Advance();
            host->Update();
        }
    }

    std::unique_ptr<Scene> scene;
    BattleWorldHost* host = nullptr;
};

TEST_F(BattleWorldHostTest, EveryHitShowsOneNumberOverTheUnitHit) {
    MainCharacter* player = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {1, 1});
    MainCharacter* enemy = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {1, 6});
    StartBattle();
    struct Case {
        const char* what;
        std::function<void()> hit;
        const char* text;  // nullptr: no number
        bool ownSide;
        int colour;
    };
    const Case cases[] = {
        {"a blow on an enemy", [&] { enemy->GetHit(player, 7, AnimDirection::Len, {}, {}); }, "-7",
         false, 1},
        {"a blow on the player's unit",
         [&] { player->GetHit(enemy, 12, AnimDirection::Xuong, {}, {}); }, "-12", true, 0},
        {"a card skill of no damage", [&] { enemy->GetHitBySkill(0, AnimDirection::Len, {}, {}); },
         nullptr, false, 0},
        {"a card skill", [&] { enemy->GetHitBySkill(13, AnimDirection::Len, {}, {}); }, "-13",
         false, 1},
        {"the blow that kills", [&] { player->GetHit(enemy, 150, AnimDirection::Len, {}, {}); },
         "-150", true, 0},
        {"a blow on the dead", [&] { player->GetHit(enemy, 5, AnimDirection::Len, {}, {}); },
         nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = host->numbers.LiveCount();
        c.hit();
        const auto live = host->numbers.Live();
        ASSERT_EQ(live.size(), before + (c.text ? 1 : 0));
        if (!c.text) continue;
        const DmgItem& d = *live.back();
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.ownSide, c.ownSide);
        EXPECT_EQ(d.colorIndex, c.colour) << "never a critical";
    }
    HostSeconds(0.25f);
    for (const DmgItem* d : host->numbers.Live())
        EXPECT_FLOAT_EQ(d->scale, 1) << d->text << ": a plain hit does not grow";
}

TEST_F(BattleWorldHostTest, NumbersRiseWithTheStepAndGoAfterHalfASecond) {
    MainCharacter* enemy = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {2, 6});
    StartBattle();
    enemy->GetHitBySkill(20, AnimDirection::Len, {}, {});
    ASSERT_EQ(host->numbers.LiveCount(), 1u);
    const DmgItem* d = host->numbers.Live().front();
    HostSeconds(0.3f);
    EXPECT_GT(d->textLocalPosition.y, 70) << "risen with the host's step";
    HostSeconds(0.15f);
    EXPECT_EQ(host->numbers.LiveCount(), 1u) << "still fading";
    HostSeconds(0.1f);
    EXPECT_EQ(host->numbers.LiveCount(), 0u);
}

}  // namespace
}  // namespace mf::test
