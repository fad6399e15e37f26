/*
 * Checks what a character's unlock, level and evolution steps cost and whether the player can pay.
 * A generated table of steps is stored in a definition in the registry, and GetUpgradeRequire
 * joins the default entries with what that table adds for the level. IsEnough then holds the
 * result against the amounts in the fixture's context. The catalog reads the same registry by id,
 * so the definition must be filled in before it is asked.
 */
#include <gtest/gtest.h>

#include "characters/CharacterDataCatalog.h"
#include "tests/characters/CharacterDataFixture.h"

namespace mf {
namespace {

using test::CharacterDataTest;

// Generate(n) gives n + 1 entries at levels 5, 10 and so on: two for 1, one for 0. Each entry
// starts with a level step, and an evolution follows in all but the last.
TEST(UpgradeData, GeneratedTableHasALevelStepEveryFiveLevelsAndEvolutionsBetween) {
    auto table = UpgradeData::Generate(1);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].level, 5);
    ASSERT_EQ(table[0].requires_.size(), 2u);
    EXPECT_EQ(table[0].requires_[0].type, UpgradeType::Level);
    EXPECT_TRUE(table[0].requires_[0].requires_.empty());
    EXPECT_EQ(table[0].requires_[0].attributeModifys,
              (std::vector<AttributeModify>{{ItemID::HP, ModifyType::Percent, 0.1f}}));
    EXPECT_EQ(table[0].requires_[1].type, UpgradeType::Evolve);
    EXPECT_EQ(table[0].requires_[1].requires_, (std::vector<ItemValue>{{ItemID::Ads, 1}}));
    EXPECT_EQ(table[0].requires_[1].attributeModifys[0].attribute, ItemID::Damage);
    EXPECT_EQ(table[1].level, 10);
    ASSERT_EQ(table[1].requires_.size(), 1u);  // the last step has no evolution
    EXPECT_EQ(table[1].GetUpLevelRequireData(UpgradeType::Evolve), nullptr);
    EXPECT_EQ(UpgradeData::Generate(0).size(), 1u);
}

class UpgradeRequireTest : public CharacterDataTest {
protected:
    // Returns a reference into the registry, so the catalog sees these values as well. Calling it
    // again writes the same values.
    CharacterData& Hero() {
        CharacterData& d = registry->meelesMergerOrder[0];
        d.baseGoldLevelUp = 1000;
        d.addGoldLevelup = 250;
        d.level_unlock_require = 7;
        d.videoUnlock = 2;
        d.soLanEvovle = 1;
        d.upgradeDatas = UpgradeData::Generate(1);
        return d;
    }
};

TEST_F(UpgradeRequireTest, CostsOfEachKindOfStep) {
    const CharacterData& d = Hero();
    struct Case {
        int level;
        UpgradeType type;
        int gold, ads, playingLevel, video;
    } cases[] = {
        {1, UpgradeType::Unlock, 1250, 0, 7, 2},  {2, UpgradeType::Level, 1500, 0, -1, 0},
        {5, UpgradeType::Level, 2250, 0, -1, 0},   // the table's level entry adds nothing
        {5, UpgradeType::Evolve, 0, 1, -1, 0},     // evolution: no coins, one advertisement
        {7, UpgradeType::Evolve, 0, 0, -1, 0},     // no table entry: the defaults only
        {11, UpgradeType::Level, 3750, 0, -1, 0},  // not a hero by IsHero: still priced
        {3, UpgradeType::None, 0, 0, -1, 0},
    };
    // Coins are the base plus the addition times the level: level 1 gives 1000 + 250 = 1250, level
    // 5 gives 1000 + 5 * 250 = 2250. Only the unlock carries a playing level and a video count;
    // the other kinds keep -1 and 0.
    for (const auto& c : cases) {
        auto r = d.GetUpgradeRequire(c.level, c.type);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->Get(ItemID::Gold), c.gold) << c.level;
        EXPECT_EQ(r->Get(ItemID::Ads), c.ads) << c.level;
        EXPECT_EQ(r->Get(ItemID::PlayingLevel), c.playingLevel) << c.level;
        EXPECT_EQ(r->videoUnlock, c.video) << c.level;
        // The four default entries always come first, in their order.
        ASSERT_GE(r->requires_.size(), 4u);
        EXPECT_EQ(r->requires_[0].first, ItemID::Gold);
        EXPECT_EQ(r->requires_[1].first, ItemID::Evolve);
        EXPECT_EQ(r->requires_[2].first, ItemID::PlayingLevel);
        EXPECT_EQ(r->requires_[3].first, ItemID::Ads);
    }
}

TEST_F(UpgradeRequireTest, IsEnoughNeedsEveryAmountOfThePlayer) {
    // The result is copied out of the optional, so it can be changed below without touching the
    // definition.
    auto evolve = *Hero().GetUpgradeRequire(5, UpgradeType::Evolve);
    EXPECT_FALSE(evolve.IsEnough());  // the player owns no Ads
    ctx->owned[ItemID::Ads] = 1;
    EXPECT_TRUE(evolve.IsEnough());
    auto level = *Hero().GetUpgradeRequire(2, UpgradeType::Level);
    // One coin short of 1500 fails and the exact price passes, so the comparison includes the
    // limit.
    ctx->owned[ItemID::Gold] = 1499;
    EXPECT_FALSE(level.IsEnough());
    ctx->owned[ItemID::Gold] = 1500;
    EXPECT_TRUE(level.IsEnough());
    level[ItemID::Star] = 2;  // an entry the defaults lack is created at the end
    EXPECT_EQ(level.requires_.back().first, ItemID::Star);
    EXPECT_FALSE(level.IsEnough());
}

TEST_F(UpgradeRequireTest, PlayerCatalogAnswersFromTheDefinitions) {
    // Called only for its effect of filling the registry entry; the returned reference is not
    // needed.
    Hero();
    registry->meelesMergerOrder[0].star = 1;
    registry->meelesMergerOrder[0].spineData.skins = {"default", "normal", "noel"};
    CharacterDataCatalog catalog(*registry);
    EXPECT_EQ(catalog.HeroStar(ItemID::Danh_Gan_1), 1);
    EXPECT_EQ(catalog.HeroSkinCount(ItemID::Danh_Gan_1), 3);
    auto r = catalog.UpgradeRequire(ItemID::Danh_Gan_1, 2, UpgradeType::Level);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ((*r)[0], ItemValue(ItemID::Gold, 1500));
    // An id without a definition gives an empty optional and not a price of zero, which would read
    // as free.
    EXPECT_FALSE(catalog.UpgradeRequire(ItemID::Zombie, 2, UpgradeType::Level).has_value());
}

}  // namespace
}  // namespace mf
