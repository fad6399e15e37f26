#include <gtest/gtest.h>

#include "tests/characters/CharacterDataFixture.h"

namespace mf {
namespace {

using test::CharacterDataTest;

std::vector<int> Damages(const CharacterData& c) {
    std::vector<int> out;
    for (const auto& info : c.animInfos)
        for (const auto& a : info.animDatas) out.push_back(a.dmg);
    return out;
}

TEST_F(CharacterDataTest, BaseStatsFillHitPointsAndEveryVariant) {
    auto c = Def(ItemID::Danh_Gan_2).CreateInstance(CharacterSide::Enemy, 0);
    EXPECT_EQ(c->hp.Value(), 200);
    EXPECT_EQ(Damages(*c), (std::vector<int>{20, 20, 20}));
    // The definition is untouched and the copy's holder is its own.
    EXPECT_EQ(Def(ItemID::Danh_Gan_2).GetTotalDmgLevel(), 0);
    int calls = 0;
    c->hp.AddListener(this, [&](int) { ++calls; });
    auto again = c->CreateInstance(CharacterSide::Enemy, 0);
    again->hp.SetValue(1);
    EXPECT_EQ(calls, 0);
    c->hp.SetValue(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(CharacterDataTest, MapBonusOnlyForPlayerCopiesWithAnUnlockedMap) {
    struct Case {
        bool unlocked;
        float hpInc, dmgInc;
        CharacterSide side;
        int hp, dmg;
    } cases[] = {
        {false, 0.1f, 0.1f, CharacterSide::Player, 300, 30},  // no unlocked map
        {true, 0.0f, 0.0f, CharacterSide::Player, 300, 30},   // fractions of 0
        {true, 0.1f, 0.01f, CharacterSide::Player, 330, 31},  // 0.01 of 30 still gives 1
        {true, 0.1f, 0.1f, CharacterSide::Enemy, 300, 30},    // enemies never get it
    };
    for (const auto& c : cases) {
        ctx->anyMapUnlocked = c.unlocked;
        ctx->usingMap = ItemID::shop_map_1;
        ctx->mapIncs[ItemID::shop_map_1] = {c.hpInc, c.dmgInc};
        auto copy = Def(ItemID::Danh_Gan_3).CreateInstance(c.side, 0);
        EXPECT_EQ(copy->hp.Value(), c.hp) << c.unlocked << " " << c.hpInc;
        EXPECT_EQ(copy->GetTotalDmgLevel(), c.dmg) << c.unlocked << " " << c.dmgInc;
    }
}

TEST_F(CharacterDataTest, BossStatsComeFromTheArmyAuthoredForTheLevel) {
    // Level 4's army has 5 units: the boss gets the ranged unit of merge order 3; level 9's has
    // 7: merge order 5. Each boss level has its own strength.
    ctx->playerQuan[4] = std::vector<ItemID>(5, ItemID::Danh_Gan_1);
    ctx->playerQuan[9] = std::vector<ItemID>(7, ItemID::Danh_Gan_1);
    const CharacterData& boss = Def(ItemID::Boss_meo_1);
    ctx->playingLevel = 4;
    auto a = boss.CreateInstance(CharacterSide::Enemy, 0);
    EXPECT_EQ(a->hp.Value(), 200);
    EXPECT_EQ(a->GetTotalDmgLevel(), 80);
    ctx->playingLevel = 9;
    auto b = boss.CreateInstance(CharacterSide::Enemy, 0);
    EXPECT_EQ(b->hp.Value(), 300);
    EXPECT_EQ(b->GetTotalDmgLevel(), 120);
    // No entry: an army of 4, the ranged unit of merge order 2.
    ctx->playingLevel = 14;
    auto c = boss.CreateInstance(CharacterSide::Enemy, 0);
    EXPECT_EQ(c->hp.Value(), 150);
    EXPECT_EQ(c->GetTotalDmgLevel(), 60);
    // An army too large for the chain: 1.
    ctx->playerQuan[14] = std::vector<ItemID>(30, ItemID::Danh_Gan_1);
    EXPECT_EQ(boss.GetBossHp(14), 1);
    EXPECT_EQ(boss.GetBossDmg(14), 1);
}

TEST_F(CharacterDataTest, BossIdIsTheStrongestUnitOfTheLevelEarliestOnTies) {
    const CharacterData& any = Def(ItemID::Danh_Gan_1);
    ctx->levels[4] = {ItemID::Danh_Gan_2, ItemID::Danh_Xa_3, ItemID::Danh_Gan_6, ItemID::Danh_Xa_3};
    EXPECT_EQ(any.GetBossID(4), ItemID::Danh_Xa_3);  // both attack 60: the earlier
    ctx->levels[5] = {ItemID::Danh_Gan_2, ItemID::Boss_meo_1};
    EXPECT_EQ(any.GetBossID(5), ItemID::Boss_meo_1);
    EXPECT_EQ(any.GetBossID(99), ItemID::Danh_Gan_3);  // no such level
}

TEST_F(CharacterDataTest, ChallengeBossIsOnlyTheStrongestUnitOfTheChallengeFormation) {
    ctx->challengeMode = true;
    ctx->playingLevelChallenge = 1;
    ctx->challengeLevels[1] = {ItemID::Danh_Gan_2, ItemID::Danh_Gan_4, ItemID::Danh_Gan_4};
    ctx->levels[9] = {ItemID::Danh_Gan_1, ItemID::Boss_meo_1};  // level 2 x 1 + 7
    auto boss = Def(ItemID::Danh_Gan_4).CreateInstance(CharacterSide::Enemy, 0);
    EXPECT_EQ(boss->hp.Value(), 5000 + 50 * 1);
    EXPECT_EQ(Damages(*boss), (std::vector<int>{900, 900, 900}));
    auto other = Def(ItemID::Danh_Gan_2).CreateInstance(CharacterSide::Enemy, 0);
    EXPECT_EQ(other->hp.Value(), 200);
    // The player's own unit of that type is not the challenge boss.
    auto mine = Def(ItemID::Danh_Gan_4).CreateInstance(CharacterSide::Player, 0);
    EXPECT_EQ(mine->hp.Value(), 400);
}

TEST_F(CharacterDataTest, HeroLevelRaisesThePlayersCopiesAndTheHeroClone) {
    CharacterData& def = registry->meelesMergerOrder[0];  // hp 100, atk 10
    def.rateUpgradeHP = 4;
    def.rateUpgradeAtk = 1;
    // hero hp(star 0, L) = 100 * (1 + 0.05 L) + 4 L^2; the bonus is measured from level 1.
    EXPECT_EQ(def.HeroHp(0, 1), 109);
    EXPECT_EQ(def.HeroHp(0, 3), 151);
    EXPECT_EQ(def.HeroHp(1, 1), 159);
    EXPECT_EQ(def.HeroHpBonus(0, 1), 0);
    auto l1 = registry->GetHeroClone(ItemID::Danh_Gan_1, 0, 1, 5);
    auto l2 = registry->GetHeroClone(ItemID::Danh_Gan_1, 0, 2, 5);
    EXPECT_EQ(l1->hp.Value(), 100);
    EXPECT_EQ(l1->GetTotalDmgLevel(), 10);
    EXPECT_GT(l2->hp.Value(), l1->hp.Value());  // the next level shows a gain
    EXPECT_GT(l2->GetTotalDmgLevel(), l1->GetTotalDmgLevel());
    // A battle copy of the player's unit follows the player's hero record; an enemy's does not.
    ctx->heroes[ItemID::Danh_Gan_1] = {3, 0};
    auto mine = def.CreateInstance(CharacterSide::Player, 0);
    EXPECT_EQ(mine->hp.Value(), 100 + 151 - 109);
    auto theirs = def.CreateInstance(CharacterSide::Enemy, 0);
    EXPECT_EQ(theirs->hp.Value(), 100);
    EXPECT_EQ(registry->GetHeroClone(ItemID::Danh_Xa_1, 0, 1, 5), nullptr);
}

TEST_F(CharacterDataTest, EnemyFormulasStepByLevelsPerStep) {
    CharacterData d = test::Unit(ItemID::Danh_Gan_1, 100, 10);
    d.rateUpgradeHP = 4;
    d.enemyLvUpPerLevel = 3;
    // a = max(1, level / 3); hp = 100 * 0.5 * (a / 5 + 1) + (5 + 4a) a + 100
    EXPECT_EQ(d.EnemyHp(0), 159);
    EXPECT_EQ(d.EnemyHp(6), 176);
    EXPECT_EQ(d.EnemyHp(15), 325);
    d.enemyLvUpPerLevel = 0;
    EXPECT_EQ(d.EnemyHp(15), 159);
}

TEST_F(CharacterDataTest, SkinsByStarKeepTheFlaggedVariantsAndEffects) {
    CharacterData& def = registry->meelesMergerOrder[0];
    auto effect = [](bool s0, bool s1, bool s2) {
        auto e = std::make_shared<AnimEffect>();
        e->skin0 = s0, e->skin1 = s1, e->skin2 = s2;
        return e;
    };
    AnimInfo& attack = def.animInfos[1];
    attack.animDatas.clear();
    const bool flags[3][3] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const auto& f : flags) {
        AnimData a = test::Variant("Attack_1", 0.8f, 0.4f);
        a.skin0 = f[0], a.skin1 = f[1], a.skin2 = f[2];
        a.id = AnimID::Die;  // forced back to the animation's id by the copy
        a.effects = {effect(true, false, false), effect(false, true, true)};
        attack.animDatas.push_back(a);
    }
    struct Case {
        int defStar, star;
        std::size_t variant;  // the one kept (3 = all)
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {0, 5, 2}, {2, 0, 3}};
    for (const auto& c : cases) {
        def.star = c.defStar;
        auto copy = def.CreateInstance(CharacterSide::Enemy, c.star);
        const auto& kept = copy->GetAnimInfo(AnimID::Attack)->animDatas;
        EXPECT_EQ(copy->star, c.star);
        if (c.variant == 3) {
            EXPECT_EQ(kept.size(), 3u);
            EXPECT_EQ(kept[0].effects.size(), 2u);
            continue;
        }
        ASSERT_EQ(kept.size(), 1u) << c.defStar << "->" << c.star;
        EXPECT_EQ(kept[0].id, AnimID::Attack);
        EXPECT_TRUE(c.variant == 0   ? kept[0].skin0
                    : c.variant == 1 ? kept[0].skin1
                                     : kept[0].skin2);
        // Effects follow their own flags; the kept ones are the definition's own objects.
        ASSERT_EQ(kept[0].effects.size(), 1u);
        EXPECT_EQ(kept[0].effects[0], attack.animDatas[c.variant].effects[c.variant == 0 ? 0 : 1]);
    }
    EXPECT_EQ(attack.animDatas.size(), 3u);
}

TEST_F(CharacterDataTest, RegistryFindsByCategoryOnly) {
    EXPECT_EQ(registry->Get(ItemID::Danh_Xa_4)->baseHP, 200);
    EXPECT_NE(registry->Get(ItemID::Boss_meo_1), nullptr);
    EXPECT_EQ(registry->Get(ItemID::Boss_meo_2), nullptr);  // no definition authored here
    EXPECT_EQ(registry->Get(ItemID::Zombie), nullptr);      // not one of the seven categories
    EXPECT_EQ(registry->Get(ItemID::Gold), nullptr);
    EXPECT_EQ(Def(ItemID::Danh_Gan_1).GetAnimInfo(AnimID::Ultimate), nullptr);  // "Miss anim"
}

}  // namespace
}  // namespace mf
