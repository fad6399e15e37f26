// The battle scene's host: every hit in its world shows one damage number and its effect from the
// host's own pools, every unit carries a bar from the host's bar pool, with nothing else bound,
// and the numbers and effects move on with the host's step until they go.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "board/BattleWorldHost.h"
#include "board/GridCreator.h"
#include "characters/CharacterHpBar.h"
#include "characters/DmgItem.h"
#include "characters/FxItemPool.h"
#include "core/GameEvent.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "tests/characters/BattleFixture.h"

namespace mf::test {
namespace {

// Puts a fresh grid, scene and host on top of BattleTest for each test. The tests spawn units into
// the host's world, call the hits directly and move time on with HostSeconds, which steps the host
// alone and not the scene.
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
        // The reverse of SetUp: the scene, and the host with it, goes while the grid and the base
        // fixture still stand. `host` dangles from here on.
        scene.reset();
        GridCreator::SetInstance(nullptr);
        BattleTest::TearDown();
    }
    MainCharacter* Spawn(ItemID id, CharacterSide side, BattleVec3 pos) {
        return CharacterTemplates::Spawn(host->world, id, side, pos);
    }
    // Counts in steps of 1/60 s. The added 0.5 rounds to the nearest step, so a product just under
    // a whole number loses none: 0.15 s is 9 steps, 0.25 s is 15.
    void HostSeconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.f + 0.5f); ++i) {
            Time::Advance();
            host->Update();
        }
    }

    std::unique_ptr<Scene> scene;
    // Owned by its object in the scene, so it is valid only as long as `scene` is.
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
    // The rows run in order on the same two units, so their order matters: the last one needs the
    // player's unit already killed by the 150 before it.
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
        // No time passes between the rows, so earlier numbers stay live and the count only grows,
        // to 4 by the end. A new number is the last in the list, which is why back() is the one to
        // check.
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
    // 15 steps, short enough that the numbers are still live; after half a second the loop below
    // would have nothing left to check.
    HostSeconds(0.25f);
    for (const DmgItem* d : host->numbers.Live())
        EXPECT_FLOAT_EQ(d->scale, 1) << d->text << ": a plain hit does not grow";
}

TEST_F(BattleWorldHostTest, NumbersRiseWithTheStepAndGoAfterHalfASecond) {
    MainCharacter* enemy = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {2, 6});
    StartBattle();
    enemy->GetHitBySkill(20, AnimDirection::Len, {}, {});
    ASSERT_EQ(host->numbers.LiveCount(), 1u);
    // Points at the pool's item, so it is read only while the number is live.
    const DmgItem* d = host->numbers.Live().front();
    HostSeconds(0.3f);
    EXPECT_GT(d->textLocalPosition.y, 70) << "risen with the host's step";
    // The waits add up: 18 steps, then 9 make 0.45 s, just before the end, and 6 more make 0.55 s,
    // just past it.
    HostSeconds(0.15f);
    EXPECT_EQ(host->numbers.LiveCount(), 1u) << "still fading";
    HostSeconds(0.1f);
    EXPECT_EQ(host->numbers.LiveCount(), 0u);
}

TEST_F(BattleWorldHostTest, AHitsEffectShowsWhereItLandsAndGoesWithTheStep) {
    MainCharacter* player = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {1, 1});
    MainCharacter* enemy = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {1, 6});
    StartBattle();
    ASSERT_EQ(host->effects.LiveCount(), 0u);
    // The last argument is an offset from the unit hit: the enemy stands at y = 6, so the effect
    // is expected at 6.6.
    enemy->GetHit(player, 7, AnimDirection::Len, ItemID::Attack_fx_1, {0, 0.6f, 0});
    player->GetHitBySkill(3, AnimDirection::Xuong, ItemID::Attack_fx_2, {});
    const auto live = host->effects.Live();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0]->id, ItemID::Attack_fx_1);
    EXPECT_FLOAT_EQ(live[0]->position.x, 1);
    EXPECT_FLOAT_EQ(live[0]->position.y, 6.6f);
    EXPECT_EQ(live[1]->id, ItemID::Attack_fx_2);
    HostSeconds(0.5f);
    EXPECT_FLOAT_EQ(live[0]->age, 0.5f) << "aged by the host's step";
    // 1.1 s in all. The pointers in `live` are not read again, as their effects have ended.
    HostSeconds(0.6f);
    EXPECT_EQ(host->effects.LiveCount(), 0u) << "a second's effect is over";
}

TEST_F(BattleWorldHostTest, EveryUnitsBarFollowsItsHitPointsAndGoesWithIt) {
    struct Case {
        const char* what;
        std::function<void(MainCharacter& unit, MainCharacter& other)> end;
    };
    // Each row gets its units as parameters, not by capture, because the loop spawns a new pair
    // for every row.
    const Case cases[] = {
        {"the blow that kills",
         [](MainCharacter& u, MainCharacter& o) {
             u.GetHit(&o, u.Hp(), AnimDirection::Len, {}, {});
         }},
        {"a merge takes it off the board",
         [](MainCharacter& u, MainCharacter&) { GameEvent::OnMerge.Invoke(&u); }},
        {"sold or wiped with the board", [](MainCharacter& u, MainCharacter&) { u.Kill(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainCharacter* unit = Spawn(ItemID::Danh_Gan_3, CharacterSide::Player, {1, 1});
        MainCharacter* other = Spawn(ItemID::MonsterDanhGan1, CharacterSide::Enemy, {1, 6});
        // Looks the bar up afresh by its owner at each call and compares addresses only, so it can
        // still be asked about a unit that has been removed.
        auto barOf = [&](const MainCharacter* m) -> const CharacterHpBarItem* {
            for (const CharacterHpBarItem* b : host->hpBars.Live())
                if (b->owner == m) return b;
            return nullptr;
        };
        // HostSeconds is never called in this test: bars must appear, shrink and go within the
        // calls themselves, without waiting for a step.
        ASSERT_EQ(host->hpBars.LiveCount(), 2u) << "one bar a unit, from its setup on";
        const CharacterHpBarItem* bar = barOf(unit);
        ASSERT_TRUE(bar);
        EXPECT_FLOAT_EQ(bar->sliderScale.x, 1);
        const int full = unit->Hp();
        unit->GetHit(other, full / 4, AnimDirection::Len, {}, {});
        // Repeats the integer division of the hit: with 90 points, 22 are taken and the bar stands
        // at 68/90, not at exactly three quarters.
        EXPECT_FLOAT_EQ(bar->sliderScale.x, float(full - full / 4) / float(full));
        c.end(*unit, *other);
        EXPECT_EQ(barOf(unit), nullptr);
        EXPECT_TRUE(barOf(other)) << "the other unit keeps its bar";
        // Also removes the other unit, so the next row starts from an empty board and its count of
        // 2 holds.
        host->world.Clear();
        EXPECT_EQ(host->hpBars.LiveCount(), 0u) << "the wiped board leaves no bar behind";
    }
}

}  // namespace
}  // namespace mf::test
