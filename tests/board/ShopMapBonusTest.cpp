#include <gtest/gtest.h>

#include "board/CharacterDataGameContext.h"
#include "player/PlayerCatalog.h"
#include "player/ShopManager.h"
#include "tests/board/BoardFixture.h"
#include "tests/characters/CharacterDataFixture.h"

namespace mf {
namespace {

using test::BoardFixture;

// The game's stat rules read the shop's store: the map in use raises every player unit by
// truncate(bonus x base), at least 1, and no enemy.
TEST_F(BoardFixture, TheShopMapInUseRaisesThePlayersUnitsInBattle) {
    auto defs = std::make_unique<CharacterDataManager>();
    defs->meelesMergerOrder.push_back(test::Unit(ItemID::Danh_Gan_1, 130, 19, 0));
    CharacterDataManager::SetInstance(std::move(defs));
    ShopManager shop(PlayerCatalog::Current(), [] { return 1766400000; });
    shop.Init();
    CharacterDataContext::Install(std::make_shared<CharacterDataGameContext>(shop));
    const CharacterData& unit = *CharacterDataManager::Instance().Get(ItemID::Danh_Gan_1);
    auto stats = [&](CharacterSide side) {
        auto c = unit.CreateInstance(side, 0);
        return std::pair{c->hp.Value(), c->GetTotalDmgLevel()};
    };
    EXPECT_EQ(stats(CharacterSide::Player), std::pair(130, 19));  // nothing unlocked
    shop.UnlockMapsByLevel(0);                                    // City: no bonus
    EXPECT_EQ(stats(CharacterSide::Player), std::pair(130, 19));
    shop.UnlockReward(ItemID::shop_map_3);  // 15 %: 19.5 and 2.85, truncated
    EXPECT_EQ(stats(CharacterSide::Player), std::pair(149, 21));
    EXPECT_EQ(stats(CharacterSide::Enemy), std::pair(130, 19));
    shop.UnlockReward(ItemID::shop_map_1);  // 5 %: 6.5 and 0.95, at least 1
    EXPECT_EQ(stats(CharacterSide::Player), std::pair(136, 20));
    CharacterDataContext::Install(nullptr);
    CharacterDataManager::SetInstance(nullptr);
}

}  // namespace
}  // namespace mf
