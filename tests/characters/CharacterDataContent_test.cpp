/*
 * Checks the character definitions the game ships and the way the loader reports bad ones. The
 * first two tests go through the real data, by way of the content check and a normal load. The
 * last one feeds small JSON texts to FromJson and shows two kinds of report: a malformed
 * definition throws an AssetError, while a skeleton, clip or strike moment that cannot be matched
 * is added to a list and a registry is still returned. Check then runs on such a registry and
 * finds what is incomplete in it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "characters/CharacterDataManager.h"
#include "core/ItemType.h"
#include "engine/JsonReader.h"

namespace mf {
namespace {

// The shipped definitions: every unit of the seven categories, every skeleton and clip present.
TEST(CharacterDataContent, ShippedDefinitionsPassEveryCheck) {
    auto problems = CharacterDataManager::CheckContent();
    // One failure per problem, without stopping, so a single run shows them all.
    for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST(CharacterDataContent, TiersAndRolesOfTheShippedChains) {
    auto m = CharacterDataManager::Load();
    // Must stop the test when it fails, because the loop indexes ten entries.
    ASSERT_EQ(m->meelesMergerOrder.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const CharacterData& melee = m->meelesMergerOrder[std::size_t(i)];
        const CharacterData& ranged = m->rangesMergerOrder[std::size_t(i)];
        // The chain follows the order of the enum: position i holds the id i places after
        // Danh_Gan_1, and mergeOrder repeats that position.
        EXPECT_EQ(melee.id, ItemID(int(ItemID::Danh_Gan_1) + i));
        EXPECT_EQ(melee.mergeOrder, i);
        EXPECT_GT(melee.baseHP, ranged.baseHP);
        const float meleeReach = melee.FindAnimInfo(AnimID::Attack)->animDatas[0].attackRange;
        const float rangedReach = ranged.FindAnimInfo(AnimID::Attack)->animDatas[0].attackRange;
        EXPECT_LT(meleeReach, 2.0f);
        // From the bottom-left cell to the top-right one is about 11.2 world units.
        EXPECT_GE(rangedReach, 12.0f);
        // Clip lengths come from the skeletons.
        EXPECT_FLOAT_EQ(melee.FindAnimInfo(AnimID::Attack)->animDatas[0].animLength, 0.8f);
        EXPECT_EQ(melee.spineData.skins.size(), 3u);
        ASSERT_NE(melee.GetBoneData(BoneID::Bung), nullptr);
        // Nested records know their definition where it finally lives in the registry.
        EXPECT_EQ(melee.animInfos.back().animDatas[0].GetBoneNames(), melee.spineData.AllBones);
        // The root must be the address of the element in the final vector. A pointer set before
        // the definition was moved there would still refer to its old place.
        EXPECT_EQ(ranged.spineData.root, &ranged) << i;
        EXPECT_EQ(melee.spineData.root, &melee) << i;
        EXPECT_FALSE(ranged.spineData.GetBoneNames().empty());
    }
    EXPECT_NE(m->Get(ItemID::W), nullptr);
    EXPECT_NE(m->Get(ItemID::P), nullptr);
    EXPECT_NE(m->Get(ItemID::MonsterDanhXa10), nullptr);
    EXPECT_NE(m->Get(ItemID::Boss_meo_4), nullptr);
}

// A broken registry is reported, naming the place.
TEST(CharacterDataContent, BrokenDefinitionsAreReportedWithTheirPath) {
    // Returns the error text, or an empty string if the text loads. The searches below find
    // nothing in an empty string, so a fault that goes unreported fails the test too.
    auto load = [](const char* text) -> std::string {
        try {
            CharacterDataManager::FromJson(JsonReader::Parse(text, "bad.json"));
            return "";
        } catch (const AssetError& e) {
            return e.what();
        }
    };
    EXPECT_NE(
        load(R"({"meelesMergerOrder":[{"id":"Danh_Gan_99"}]})").find("/meelesMergerOrder/0/id"),
        std::string::npos);
    // The keys are all well formed here; the fault is Jump, which is not the name of an animation.
    EXPECT_NE(
        load(
            R"({"meelesMergerOrder":[{"id":"Danh_Gan_1","baseHP":1,"baseAtk":1,"spineData":{"skeletonDataAsset":"x"},
        "animInfos":[{"id":"Jump","animDatas":[{"anim":"a"}]}]}]})")
            .find("unknown animation id"),
        std::string::npos);
    // An unknown key is refused with its name rather than skipped, so a misspelt field cannot pass
    // unnoticed.
    EXPECT_NE(
        load(
            R"({"meelesMergerOrder":[{"id":"Danh_Gan_1","baseHP":1,"baseAtk":1,"spineData":{"skeletonDataAsset":"x"},
        "animInfos":[], "colour":1}]})")
            .find("colour"),
        std::string::npos);
    // Missing skeletons and clips are problems of the resolution, not a crash.
    std::vector<std::string> problems;
    // With a list to write to, the unresolved skeleton is noted there and loading goes on, which
    // leaves a registry for Check to work on.
    auto m = CharacterDataManager::FromJson(
        JsonReader::Parse(R"({"meelesMergerOrder":[{"id":"Danh_Gan_1","baseHP":1,"baseAtk":1,
            "spineData":{"skeletonDataAsset":"Skeletons/NoSuchUnit"},
            "animInfos":[{"id":"Idle","animDatas":[{"anim":"Idle_1"}]}]}]})",
                          "bad.json"),
        &problems);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("bad.json: /meelesMergerOrder/0/spineData/skeletonDataAsset"),
              std::string::npos);
    auto checks = m->Check("bad.json");
    // Gathered over all messages, so their order and any further ones do not matter. The registry
    // has one Idle variant and one unit, hence a missing second variant and a missing Danh_Gan_2.
    bool missingIdle = false, missingUnits = false;
    for (const auto& c : checks) {
        missingIdle = missingIdle || c.find("Idle needs at least 2 variants") != std::string::npos;
        missingUnits = missingUnits || c.find("no definition of Danh_Gan_2") != std::string::npos;
    }
    EXPECT_TRUE(missingIdle);
    EXPECT_TRUE(missingUnits);

    // A strike moment that is not on the clip's "hit" event (Attack_1 strikes at 0.4 s).
    problems.clear();
    // Both variants play the same clip and differ only in their strike moment: 0.4 matches the
    // event and 0.3 does not, so the report must name index 1 and leave index 0 alone.
    CharacterDataManager::FromJson(
        JsonReader::Parse(R"({"meelesMergerOrder":[{"id":"Danh_Gan_1","baseHP":1,"baseAtk":1,
            "spineData":{"skeletonDataAsset":"Skeletons/Danh_Gan_1"},
            "animInfos":[{"id":"Attack","animDatas":[{"anim":"Attack_1","animEventNormal":0.4},
                                                    {"anim":"Attack_1","animEventNormal":0.3}]}]}]})",
                          "bad.json"),
        &problems);
    int strikes = 0;
    for (const auto& p : problems)
        strikes += p.find(
                       "/animInfos/0/animDatas/1/animEventNormal: clip \"Attack_1\" has no "
                       "\"hit\" event at 0.3 s") != std::string::npos;
    EXPECT_EQ(strikes, 1);
    for (const auto& p : problems)
        EXPECT_EQ(p.find("animDatas/0/animEventNormal"), std::string::npos) << p;
}

}  // namespace
}  // namespace mf
