/*
 * Pins the numbers and names of the ItemID members, the lists and predicates built on them in
 * ItemType, and the rules for merging one item into the next. The ID tests go from number to name
 * to JSON and back, and the list tests compare against runs of consecutive numbers. The merge
 * chains are static state that tests may replace, so their fixture puts the default order back
 * afterwards. The last tests cover merge values and the conversion of colours to hex text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ItemID.h"
#include "core/ItemType.h"

namespace mf {
namespace {

TEST(ItemID, TableValuesAndNames) {
    struct Row {
        ItemID id;
        int value;
        const char* name;
    };
    // The numbers matter as much as the names, because JSON may hold an ID as a plain number: 1400
    // reads as Danh_Gan_1. Renumbering a member would silently change what such data means.
    const Row rows[] = {
        {ItemID::None, 0, "None"},
        {ItemID::DmgItem, 15, "DmgItem"},
        {ItemID::Merge_fx, 18, "Merge_fx"},
        {ItemID::SKillCellView, 44, "SKillCellView"},
        {ItemID::PlayingBonusLevel, 48, "PlayingBonusLevel"},
        {ItemID::fireworks_fx3, 52, "fireworks_fx3"},
        {ItemID::Lv10_Tay_fx, 60, "Lv10_Tay_fx"},
        {ItemID::Lv2_Tay_fx, 68, "Lv2_Tay_fx"},
        {ItemID::mapBg_5, 70, "mapBg_5"},
        {ItemID::spinCardCellView, 73, "spinCardCellView"},
        {ItemID::levelChallengeCell, 75, "levelChallengeCell"},
        {ItemID::cheatAds, 78, "cheatAds"},
        {ItemID::Slot2D, 103, "Slot2D"},
        {ItemID::Char_End, 210, "Char_End"},
        {ItemID::Khung_Long_End, 310, "Khung_Long_End"},
        {ItemID::Boss4_bullet, 429, "Boss4_bullet"},
        {ItemID::Level10_Bullet, 417, "Level10_Bullet"},
        {ItemID::P, 511, "P"},
        {ItemID::Melee_End, 512, "Melee_End"},
        {ItemID::H, 603, "H"},
        {ItemID::W, 610, "W"},
        {ItemID::Hero_1, 702, "Hero_1"},
        {ItemID::V_Hit_fx, 903, "V_Hit_fx"},
        {ItemID::SpiderMan_Tu_fx, 1002, "SpiderMan_Tu_fx"},
        {ItemID::Collection_Skill_End, 1104, "Collection_Skill_End"},
        {ItemID::Skill_None, 1202, "Skill_None"},
        {ItemID::APPLE, 1306, "APPLE"},
        {ItemID::Danh_Gan_10, 1409, "Danh_Gan_10"},
        {ItemID::Danh_Xa_End, 1460, "Danh_Xa_End"},
        {ItemID::Boss_end, 1504, "Boss_end"},
        {ItemID::SpinCardCell_9, 1608, "SpinCardCell_9"},
        {ItemID::MonsterDanhGan10, 1709, "MonsterDanhGan10"},
        {ItemID::MonsterDanhXa_End, 1760, "MonsterDanhXa_End"},
        {ItemID::shop_map_end, 1804, "shop_map_end"},
        {ItemID::AdNetworkConsent, 999999, "AdNetworkConsent"},
        {ItemID::ShowedGDPR, 1000000, "ShowedGDPR"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ToInt(r.id), r.value) << r.name;
        EXPECT_EQ(ToString(r.id), r.name);
        EXPECT_EQ(ItemIDFromString(r.name), r.id) << r.name;
    }
}

TEST(ItemID, EveryMemberRoundTripsAndRunsAreComplete) {
    auto all = AllItemIDs();
    EXPECT_EQ(all.size(), 248u);
    // Strictly rising values prove two things at once: the table is sorted, and no two members
    // share a number.
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].id, all[i].id);
    for (const auto& m : all) {
        EXPECT_EQ(ItemIDFromString(m.name), m.id);
        // Passes through whichever JSON form the writer picks, since the reader takes both names
        // and numbers.
        nlohmann::json j = m.id;
        EXPECT_EQ(j.get<ItemID>(), m.id);
    }
    for (int i = 1; i <= 10; ++i) {
        // The names count from 1 while the numbers start at a round base: i = 1 gives 1400 and i =
        // 10 gives 1409. The other three runs follow the same pattern from 1450, 1700 and 1750.
        EXPECT_EQ(ToInt(*ItemIDFromString("Danh_Gan_" + std::to_string(i))), 1399 + i);
        EXPECT_EQ(ToInt(*ItemIDFromString("Danh_Xa_" + std::to_string(i))), 1449 + i);
        EXPECT_EQ(ToInt(*ItemIDFromString("MonsterDanhGan" + std::to_string(i))), 1699 + i);
        EXPECT_EQ(ToInt(*ItemIDFromString("MonsterDanhXa" + std::to_string(i))), 1749 + i);
    }
}

TEST(ItemID, UnknownNamesAndValues) {
    EXPECT_FALSE(ItemIDFromString("mapBG_5"));  // the fifth map is spelled mapBg_5
    EXPECT_FALSE(ItemIDFromString("danh_gan_1"));
    EXPECT_FALSE(ItemIDFromString(""));
    // 74 is a gap between spinCardCellView (73) and levelChallengeCell (75). ToString falls back
    // to the digits for such a value, so it can still be printed.
    EXPECT_FALSE(IsDefined(static_cast<ItemID>(74)));
    EXPECT_EQ(ToString(static_cast<ItemID>(74)), "74");
    EXPECT_THROW(nlohmann::json("Nobody").get<ItemID>(), nlohmann::json::exception);
    // A number is accepted from JSON if a member has it. 16 has none and throws, while 1400 is
    // fine.
    EXPECT_THROW(nlohmann::json(16).get<ItemID>(), nlohmann::json::exception);
    EXPECT_EQ(nlohmann::json(1400).get<ItemID>(), ItemID::Danh_Gan_1);
}

// Both ends are included, so Range(300, 309) holds ten IDs. The cast does not check that a number
// belongs to a member; from greater than to gives an empty list.
std::vector<ItemID> Range(int from, int to) {
    std::vector<ItemID> v;
    for (int i = from; i <= to; ++i) v.push_back(static_cast<ItemID>(i));
    return v;
}

TEST(ItemType, Lists) {
    // The lists stop short of the end markers: Khung_Long_End is 310 and Char_End is 210, and
    // neither number is in its list.
    EXPECT_EQ(ItemType::khungLongs, Range(300, 309));
    EXPECT_EQ(ItemType::characters, Range(200, 209));
    EXPECT_EQ(ItemType::maps, std::vector<ItemID>{ItemID::Map_1});
    EXPECT_TRUE(ItemType::heros.empty());
    EXPECT_EQ(ItemType::ranges, Range(1450, 1459));
    EXPECT_EQ(ItemType::meeles, Range(1400, 1409));
    EXPECT_EQ(ItemType::collectionSkills, Range(1100, 1103));
    EXPECT_EQ(ItemType::listHitFx, Range(29, 31));
    EXPECT_EQ(ItemType::listFxFireWorks, Range(50, 54));
    EXPECT_EQ(ItemType::listBosses, Range(1500, 1503));
    EXPECT_EQ(ItemType::lexariMelee, Range(501, 511));
    EXPECT_EQ(ItemType::lexariRange, Range(601, 610));
    EXPECT_EQ(ItemType::monsterMelee, Range(1700, 1709));
    EXPECT_EQ(ItemType::monsterRange, Range(1750, 1759));
    EXPECT_EQ(ItemType::defaultHero, ItemID::Danh_Gan_1);
}

TEST(ItemType, Predicates) {
    // The edges of the run are what count here: P (511) is the last member inside, and the marker
    // Melee_End (512) right after it is already outside.
    EXPECT_FALSE(ItemType::IsLexariMelee(ItemID::Kabuto));
    EXPECT_TRUE(ItemType::IsLexariMelee(ItemID::P));
    EXPECT_FALSE(ItemType::IsLexariMelee(ItemID::Melee_End));
    EXPECT_FALSE(ItemType::IsLexariRange(ItemID::Enemy_Cung));
    EXPECT_TRUE(ItemType::IsLexariRange(ItemID::W));
    EXPECT_FALSE(ItemType::IsLexariRange(ItemID::Range_End));
    // heros is empty, so no ID at all may pass as a hero.
    for (const auto& m : AllItemIDs()) EXPECT_FALSE(ItemType::IsHero(m.id)) << m.name;
    EXPECT_TRUE(ItemType::IsBoss(ItemID::Boss_meo_4));
    EXPECT_FALSE(ItemType::IsBoss(ItemID::Boss_end));
    EXPECT_TRUE(ItemType::IsMeele(ItemID::Danh_Gan_10));
    EXPECT_FALSE(ItemType::IsMeele(ItemID::Danh_Gan_End));
    EXPECT_TRUE(ItemType::IsRange(ItemID::Danh_Xa_1));
    EXPECT_FALSE(ItemType::IsRange(ItemID::Danh_Gan_1));
    EXPECT_TRUE(ItemType::IsMonsterMelee(ItemID::MonsterDanhGan1));
    EXPECT_FALSE(ItemType::IsMonsterMelee(ItemID::MonsterDanhGan_End));
    EXPECT_TRUE(ItemType::IsMontserRange(ItemID::MonsterDanhXa10));
    EXPECT_FALSE(ItemType::IsMontserRange(ItemID::MonsterDanhXa_End));
}

// Restores the default chains after each test. SetMergeChains changes static state, so a reordered
// chain would otherwise leak into whichever test runs next.
class MergeChains : public ::testing::Test {
protected:
    void TearDown() override { ItemType::SetMergeChains(ItemType::meeles, ItemType::ranges); }
};

TEST_F(MergeChains, BothChainsStepToTheNextTierAndStopAtTheTop) {
    for (const auto* chain : {&ItemType::meeles, &ItemType::ranges}) {
        // Ten entries give nine steps. Comparing i + 1 with the size leaves the last entry out of
        // the loop, as it has no successor and is checked separately below.
        for (std::size_t i = 0; i + 1 < chain->size(); ++i) {
            EXPECT_TRUE(ItemType::CanMerge((*chain)[i]));
            EXPECT_EQ(ItemType::NextMerge((*chain)[i]), (*chain)[i + 1]);
        }
        EXPECT_FALSE(ItemType::CanMerge(chain->back()));
        EXPECT_EQ(ItemType::NextMerge(chain->back()), ItemID::None);
    }
}

TEST_F(MergeChains, FollowsTheChainsOrderNotTheValues) {
    // Works on a copy, so ItemType::meeles keeps its order and the fixture can restore from it.
    std::vector<ItemID> meeles = ItemType::meeles;
    std::swap(meeles[0], meeles[9]);  // Danh_Gan_10 first, Danh_Gan_1 last
    ItemType::SetMergeChains(meeles, ItemType::ranges);
    // After the swap the chain runs 10, 2, 3 and so on to 9, 1. Tier 10 therefore steps to 2
    // although its number is higher, 9 steps to 1, and 1 is now the top and cannot merge.
    EXPECT_EQ(ItemType::NextMerge(ItemID::Danh_Gan_10), ItemID::Danh_Gan_2);
    EXPECT_FALSE(ItemType::CanMerge(ItemID::Danh_Gan_1));
    EXPECT_EQ(ItemType::NextMerge(ItemID::Danh_Gan_9), ItemID::Danh_Gan_1);
}

TEST_F(MergeChains, NothingElseMerges) {
    // Includes the end markers and the monster counterparts, whose names resemble chain members
    // but which belong to neither chain. NextMerge answers None for them instead of failing.
    for (ItemID id : {ItemID::None, ItemID::MonsterDanhGan1, ItemID::MonsterDanhXa1,
                      ItemID::Boss_meo_1, ItemID::A, ItemID::I, ItemID::Fx_Merge,
                      ItemID::Danh_Gan_End, ItemID::Danh_Xa_End, ItemID::Zombie}) {
        EXPECT_FALSE(ItemType::CanMerge(id)) << id;
        EXPECT_EQ(ItemType::NextMerge(id), ItemID::None) << id;
    }
}

TEST_F(MergeChains, CheckMergeChainNamesTheFault) {
    // No text means the chain holds the members of the list, once apiece; otherwise the text
    // describes the fault.
    EXPECT_FALSE(ItemType::CheckMergeChain(ItemType::meeles, ItemType::meeles));
    auto missing = ItemType::meeles;
    missing.pop_back();
    EXPECT_EQ(ItemType::CheckMergeChain(missing, ItemType::meeles),
              "Danh_Gan_10 is missing from the chain");
    auto twice = ItemType::meeles;
    // Overwriting the second entry makes two faults, Danh_Gan_1 doubled and Danh_Gan_2 gone. The
    // duplicate is the one expected in the message.
    twice[1] = twice[0];
    EXPECT_EQ(ItemType::CheckMergeChain(twice, ItemType::meeles),
              "Danh_Gan_1 appears 2 times in the chain");
    auto foreign = ItemType::meeles;
    foreign.push_back(ItemID::Danh_Xa_1);
    EXPECT_EQ(ItemType::CheckMergeChain(foreign, ItemType::meeles),
              "Danh_Xa_1 does not belong in this chain");
}

TEST(ItemType, MergeValues) {
    // The four values fit 64 * 4^n + 224 * 2^n: for n = 2 that is 1024 + 896 = 1920.
    EXPECT_EQ(ItemType::MergeValue(0), 288);
    EXPECT_EQ(ItemType::MergeValue(1), 704);
    EXPECT_EQ(ItemType::MergeValue(2), 1920);
    EXPECT_EQ(ItemType::MergeValue(3), 5888);
}

TEST(ItemType, ToRGBHex) {
    // A local type is enough for ToRGBHex, which reads the colour parts by member name. The first
    // two checks differ in alpha alone and give the same text, so alpha is left out.
    struct Colour {
        float r, g, b, a;
    };
    EXPECT_EQ(ItemType::ToRGBHex(Colour{1, 0, 0, 0}), "#FF0000");
    EXPECT_EQ(ItemType::ToRGBHex(Colour{1, 0, 0, 1}), "#FF0000");
    // Parts are clamped to 0..1 and then cut down, not rounded: 0.5 * 255 = 127.5 becomes 127,
    // which is 7F. Likewise 0.999 gives 254.745, so FE, and NaN counts as 0.
    EXPECT_EQ(ItemType::ToRGBHex(1.5f, -0.2f, 0.5f), "#FF007F");
    EXPECT_EQ(ItemType::ToRGBHex(0.999f, std::nanf(""), 0.0f), "#FE0000");
}

}  // namespace
}  // namespace mf
