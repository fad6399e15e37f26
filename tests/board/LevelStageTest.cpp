/*
 * Checks the stages spawned for normal, boss, challenge and bonus levels: which units they hold,
 * how large and how deep these are drawn, and how a formation goes from the store to the board and
 * back. Most tests spawn a stage directly through the map manager, while the depth test starts a
 * whole match. The later tests drive the level editing calls, which work on the number set in the
 * grid creator, and the completion flags kept in the preferences.
 */
#include "board/LevelChallengeStage.h"
#include "board/MapManager.h"
#include "tests/board/BoardFixture.h"

namespace mf {
namespace {

using test::BoardFixture;

// Results keep the order of the slots, so the expected lists below run column by column.
std::vector<std::pair<ItemID, float>> EnemyScales(const std::vector<Slot*>& slots) {
    std::vector<std::pair<ItemID, float>> out;
    for (Slot* s : slots)
        if (s->side() == CharacterSide::Enemy && s->content())
            out.emplace_back(s->content()->id, s->content()->scale);
    return out;
}

using Scales = std::vector<std::pair<ItemID, float>>;

TEST_F(BoardFixture, BossLevelEnlargesOnlyTheFirstOfItsStrongestType) {
    LevelStage* boss = MapManager::Spawn(4, units);
    // Attack equals tier in the fixture, so the tier 3 unit is the strongest. Two of them stand at
    // (1, 3) and (2, 3), and the first in slot order gets the 1.5.
    EXPECT_EQ(
        EnemyScales(boss->allSlots),
        (Scales{{ItemID::Danh_Gan_1, 1.f}, {ItemID::Danh_Gan_3, 1.5f}, {ItemID::Danh_Gan_3, 1.f}}));
    LevelStage* plain = MapManager::Spawn(5, units);
    for (auto [id, scale] : EnemyScales(plain->allSlots)) EXPECT_EQ(scale, 1.f) << ToString(id);
}

TEST_F(BoardFixture, ChallengeEnlargesEveryUnitOfItsStrongestType) {
    LevelChallengeStage* stage = MapManager::SpawnLevelChallenge(0, units);
    // Unlike on a boss level, all three units of tier 4 grow, and the tier 2 unit between them
    // keeps its size.
    EXPECT_EQ(EnemyScales(stage->allSlots), (Scales{{ItemID::Danh_Gan_4, 1.5f},
                                                    {ItemID::Danh_Gan_2, 1.f},
                                                    {ItemID::Danh_Gan_4, 1.5f},
                                                    {ItemID::Danh_Gan_4, 1.5f}}));
}

TEST_F(BoardFixture, LevelWithoutDataPlaysAnotherRecordOfItsKind) {
    LevelStage* stage = MapManager::Spawn(99, units);
    // The stage keeps the number asked for, although its units come from a different record.
    EXPECT_EQ(stage->level, 99);
    EXPECT_FALSE(EnemyScales(stage->allSlots).empty());
}

TEST_F(BoardFixture, UnitsMadeOnTheBoardAreDrawnLowerInFront) {
    // A tall enemy one row below another must cover it, and so must a player's unit.
    SetFormation(
        {{ItemID::Danh_Gan_1, 0, 0}, {ItemID::Danh_Gan_1, 1, 0}, {ItemID::Danh_Xa_1, 0, 1}});
    Start();
    auto order = [&](int x, int y) { return At(x, y)->content()->sortingOrder; };
    // Row 0 is nearer the viewer than row 1 and so needs the higher order; the same holds for
    // enemy rows 3 and 5.
    EXPECT_GT(order(0, 0), order(0, 1));
    EXPECT_GT(order(2, 3), order(2, 5));
    // A merged unit is made anew on its cell and takes that cell's depth too.
    const int lowRow = order(1, 0);
    Drag(0, 0, 1, 0);
    ASSERT_EQ(IdAt(1, 0), ItemID::Danh_Gan_2);
    // Both units stood in row 0, and the new one is still there, so the order must equal the value
    // read before the merge.
    EXPECT_EQ(order(1, 0), lowRow);
}

TEST_F(BoardFixture, StageSpawnsTheSavedArmyAndSavesItBackColumnByColumn) {
    SetFormation(
        {{ItemID::Danh_Xa_1, 4, 0}, {ItemID::Danh_Gan_1, 2, 0}, {ItemID::Danh_Gan_2, 0, 2}});
    int changed = 0;
    GameEvent::OnDoiHinhChanged.AddListener(ListenerKey(this, nullptr), [&] { ++changed; });
    LevelStage* stage = MapManager::Spawn(0, units);
    // No match controller runs in this test, so the stage is given its store by hand before it
    // saves.
    stage->playerStore = ctx.player;
    EXPECT_EQ(stage->FindSlot({4, 0})->content()->id, ItemID::Danh_Xa_1);
    // The target is the player's own formation, which is rewritten in slot order: the army set as
    // columns 4, 2, 0 comes back as 0, 2, 4.
    stage->SaveDoiHinh(User::Instance().doiHinh(), CharacterSide::Player);
    EXPECT_EQ(Saved(), (std::vector<std::tuple<ItemID, int, int>>{{ItemID::Danh_Gan_2, 0, 2},
                                                                  {ItemID::Danh_Gan_1, 2, 0},
                                                                  {ItemID::Danh_Xa_1, 4, 0}}));
    EXPECT_EQ(changed, 1);
    // Saved to the file too: a fresh store reads the same army.
    User::SetInstance(std::make_unique<User>());
    // The new instance starts without the old one's memory, so the army it shows has to come from
    // storage.
    User::Instance().Init();
    EXPECT_EQ(Saved().size(), 3u);
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

// Both halves are counted together.
size_t Units(const std::vector<Slot*>& slots) {
    return static_cast<size_t>(
        std::count_if(slots.begin(), slots.end(), [](Slot* s) { return s->content(); }));
}

TEST_F(BoardFixture, AuthoringShowsStepsClearsAndSavesLevels) {
    using Kind = GridCreator::LevelKind;
    GridCreator& g = GridCreator::Instance();
    g.DestroyStages();
    // Without a stage of the kind nothing happens.
    EXPECT_FALSE(g.EditShow(Kind::Normal));
    EXPECT_FALSE(g.EditSave(Kind::Bonus));

    // The editing calls take their level from this field, not from an argument.
    g.level = 3;
    g.EditCreateStage(Kind::Normal, units);
    ASSERT_TRUE(g.EditShow(Kind::Normal));
    EXPECT_EQ(Units(g.levelStage()->allSlots), 2u);
    // A step changes the number and shows the new level at once: level 3 has two units, level 4
    // three.
    ASSERT_TRUE(g.EditStep(Kind::Normal, 1));
    EXPECT_EQ(g.level, 4);
    EXPECT_EQ(Units(g.levelStage()->allSlots), 3u);

    // A level without a record shows an empty board; saving adds its record, and a fifth level
    // joins the boss list.
    g.level = 9;
    ASSERT_TRUE(g.EditShow(Kind::Normal));
    EXPECT_EQ(Units(g.levelStage()->allSlots), 0u);
    // Placing a unit changes the stage alone; the record appears with the save below.
    g.levelStage()->FindSlot({1, 4})->content(units.MakeBareUnit(ItemID::Danh_Gan_2));
    ASSERT_TRUE(g.EditSave(Kind::Normal));
    ASSERT_NE(g.GetLevelData(9), nullptr);
    EXPECT_EQ(g.GetLevelData(9)->doiHinh.quanIDs, std::vector<ItemID>{ItemID::Danh_Gan_2});
    EXPECT_EQ(g.GetLevelData(9)->doiHinh.quanSlots, std::vector<int2>{int2(1, 4)});
    EXPECT_TRUE(g.IsBossLevel(9));
    ASSERT_TRUE(g.EditClear(Kind::Normal));
    // Clearing empties the board but not the record, which is still among those written out at the
    // end.
    EXPECT_EQ(Units(g.levelStage()->allSlots), 0u);

    // A bonus board keeps both halves.
    g.bonusLevel = 0;
    g.EditCreateStage(Kind::Bonus, units);
    ASSERT_TRUE(g.EditShow(Kind::Bonus));
    // Four of the units are on the player's half and one, at (2, 4), on the enemy's.
    EXPECT_EQ(Units(g.levelBonusStage()->allSlots), 5u);
    g.bonusLevel = 1;
    // The number changed without a new show, so the five units of bonus level 0 are still on the
    // board and are saved as level 1.
    ASSERT_TRUE(g.EditSave(Kind::Bonus));
    ASSERT_NE(g.GetLevelBonusData(1), nullptr);
    EXPECT_EQ(g.GetLevelBonusData(1)->levelBonusDoiHinh.quanIDs.size(), 5u);

    // The lists written out read back the same.
    std::vector<std::string> errors;
    auto again = GridCreator::FromJson(g.LevelsToJson(), "written", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Six levels from the fixture and the added level 9 make seven; bonus levels 0 and 1 make two.
    EXPECT_EQ(again->levelDatas.size(), 7u);
    EXPECT_EQ(again->levelBonusDatas.size(), 2u);
    EXPECT_EQ(again->GetLevelChallengeData(0)->heroReward, ItemID::Danh_Gan_3);
    EXPECT_EQ(again->GetPlayerQuan(4)->quanIDs, std::vector<ItemID>{ItemID::Danh_Gan_1});
}

TEST_F(BoardFixture, LevelFlagsLiveInThePreferenceStore) {
    EXPECT_FALSE(GridCreator::GetLevelBossComplete(7));
    GridCreator::SetLevelBossComplete(7);
    GridCreator::SetUserClaimChallengeReward(3);
    EXPECT_TRUE(GridCreator::GetLevelBossComplete(7));
    // Challenge 3 was marked, not boss level 3: the two kinds use separate keys, each a prefix
    // followed by the level number.
    EXPECT_FALSE(GridCreator::GetLevelBossComplete(3));
    EXPECT_TRUE(GridCreator::GetUserClaimChallengeReward(3));
    EXPECT_EQ(prefs_.GetInt("BossLevel7", 0), 1);
    EXPECT_EQ(prefs_.GetInt("ChallengeLevel3", 0), 1);
    prefs_.SetInt("BossLevel8", 2);  // only 1 means set
    EXPECT_FALSE(GridCreator::GetLevelBossComplete(8));
}

}  // namespace
}  // namespace mf
