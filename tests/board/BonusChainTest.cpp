#include "engine/Engine.h"
#include "tests/board/BoardFixture.h"

namespace mf {
namespace {

class BonusChain : public test::BoardFixture {
protected:
    GameManager& StartBonus() {
        GameManager::isPlayLevelBonus = true;
        Start();
        EXPECT_TRUE(gm->isLevelBonus);
        EXPECT_FALSE(GameManager::isPlayLevelBonus);
        return *gm;
    }
    Slot* BonusAt(int x, int y) { return gm->levelBonusStage->FindSlot(int2(x, y)); }
    ItemID BonusId(int x, int y) {
        Slot* s = BonusAt(x, y);
        return s && s->content() ? s->content()->id : ItemID::None;
    }
    // Press on the first cell, pass over the others, release.
    void Chain(std::vector<std::pair<int, int>> cells) {
        gm->OnPointerDown(Centre(cells[0].first, cells[0].second));
        for (auto [x, y] : cells) gm->OnPointerDrag(Centre(x, y));
        gm->OnPointerUp();
    }
};

TEST_F(BonusChain, ThreeEqualUnitsMakeTierThreeAndStartTheBattle) {
    SetFormation({{ItemID::Danh_Gan_5, 3, 0}});
    StartBonus();
    // The player's own army is not on a bonus board.
    EXPECT_EQ(BonusId(3, 0), ItemID::None);
    EXPECT_EQ(BonusId(0, 0), ItemID::Danh_Gan_1);
    screens.hudStartsBattle = true;
    const int& started = screens.hudStarts;

    // (1, 0) holds a ranged unit and (2, 4) is an enemy: neither joins the chain.
    Chain({{0, 0}, {1, 0}, {2, 1}, {2, 4}, {4, 2}});
    EXPECT_EQ(BonusId(0, 0), ItemID::None);
    EXPECT_EQ(BonusId(2, 1), ItemID::None);
    EXPECT_EQ(BonusId(1, 0), ItemID::Danh_Xa_1);
    ASSERT_EQ(BonusId(4, 2), ItemID::Danh_Gan_3);
    EXPECT_FLOAT_EQ(BonusAt(4, 2)->content()->scale, 1.2f);
    EXPECT_TRUE(gm->mergeList.empty());
    EXPECT_EQ(gm->mergeLine.positionCount(), 0);

    Engine::RunFor(*scene, 0.45);
    EXPECT_EQ(started, 0);
    Engine::RunFor(*scene, 0.1);
    EXPECT_EQ(started, 1);
    // No formation is saved on a bonus level.
    EXPECT_EQ(Saved().size(), 1u);
}

TEST_F(BonusChain, ASingleUnitIsNoChain) {
    StartBonus();
    Chain({{0, 0}, {0, 1}});
    EXPECT_EQ(BonusId(0, 0), ItemID::Danh_Gan_1);
    EXPECT_FALSE(gm->mergeLine.enabled);
    EXPECT_TRUE(gm->mergeList.empty());
}

TEST_F(BonusChain, AChainLongerThanTheTiersYieldsTheTopTier) {
    // Eleven equal units and only ten tiers: the result is the top tier, not past the list.
    std::vector<std::string> ids(11, "Danh_Xa_1");
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 11; ++i) cells.emplace_back(i / 3, i % 3);
    board["levelBonusDatas"][0]["levelBonusDoiHinh"] = test::Formation(ids, cells);
    std::vector<std::string> errors;
    GridCreator::SetInstance(GridCreator::FromJson(board, "test", errors));
    StartBonus();
    Chain(cells);
    EXPECT_EQ(BonusId(cells.back().first, cells.back().second), ItemID::Danh_Xa_10);
}

}  // namespace
}  // namespace mf
