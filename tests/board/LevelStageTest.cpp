#include "board/LevelChallengeStage.h"
#include "board/MapManager.h"
#include "tests/board/BoardFixture.h"

namespace mf {
namespace {

using test::BoardFixture;

std::vector<std::pair<ItemID, float>> EnemyScales(const std::vector<Slot*>& slots) {
    std::vector<std::pair<ItemID, float>> out;
    for (Slot* s : slots)
        if (s->side() == CharacterSide::Enemy && s->content())
            out.emplace_back(s->content()->id, s->content()->scale);
    return out;
}

using Scales = std::vector<std::pair<ItemID, float>>;

TEST_F(BoardFixture, BossLevelEnlargesOnlyTheFirstOfItsStrongestType) {
    LevelStage* boss = MapManager::Spawn(4);
    EXPECT_EQ(
        EnemyScales(boss->allSlots),
        (Scales{{ItemID::Danh_Gan_1, 1.f}, {ItemID::Danh_Gan_3, 1.5f}, {ItemID::Danh_Gan_3, 1.f}}));
    LevelStage* plain = MapManager::Spawn(5);
    for (auto [id, scale] : EnemyScales(plain->allSlots)) EXPECT_EQ(scale, 1.f) << ToString(id);
}

TEST_F(BoardFixture, ChallengeEnlargesEveryUnitOfItsStrongestType) {
    LevelChallengeStage* stage = MapManager::SpawnLevelChallenge(0);
    EXPECT_EQ(EnemyScales(stage->allSlots), (Scales{{ItemID::Danh_Gan_4, 1.5f},
                                                    {ItemID::Danh_Gan_2, 1.f},
                                                    {ItemID::Danh_Gan_4, 1.5f},
                                                    {ItemID::Danh_Gan_4, 1.5f}}));
}

TEST_F(BoardFixture, LevelWithoutDataPlaysAnotherRecordOfItsKind) {
    LevelStage* stage = MapManager::Spawn(99);
    EXPECT_EQ(stage->level, 99);
    EXPECT_FALSE(EnemyScales(stage->allSlots).empty());
}

TEST_F(BoardFixture, StageSpawnsTheSavedArmyAndSavesItBackColumnByColumn) {
    SetFormation(
        {{ItemID::Danh_Xa_1, 4, 0}, {ItemID::Danh_Gan_1, 2, 0}, {ItemID::Danh_Gan_2, 0, 2}});
    int changed = 0;
    GameEvent::OnDoiHinhChanged.AddListener(ListenerKey(this, nullptr), [&] { ++changed; });
    LevelStage* stage = MapManager::Spawn(0);
    EXPECT_EQ(stage->FindSlot({4, 0})->content()->id, ItemID::Danh_Xa_1);
    stage->SaveDoiHinh(User::Instance().doiHinh(), CharacterSide::Player);
    EXPECT_EQ(Saved(), (std::vector<std::tuple<ItemID, int, int>>{{ItemID::Danh_Gan_2, 0, 2},
                                                                  {ItemID::Danh_Gan_1, 2, 0},
                                                                  {ItemID::Danh_Xa_1, 4, 0}}));
    EXPECT_EQ(changed, 1);
    // Saved to the file too: a fresh store reads the same army.
    User::SetInstance(std::make_unique<User>());
    User::Instance().Init();
    EXPECT_EQ(Saved().size(), 3u);
}

}  // namespace
}  // namespace mf
