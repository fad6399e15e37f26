/*
 * Loads small board files built in memory and checks what the loader makes of them: level lookups,
 * derived boss levels, unit values and error messages. The tests damage a copy of one good board,
 * so each expected message can be traced to one edit. Load problems are collected in a list by
 * FromJson, mismatched records are named by Validate, and CheckContent reads a folder from disk
 * and applies the wider rules on maps, boss armies and cells. The last test runs that check on the
 * shipped assets.
 */
#include "board/GridCreator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace mf {
namespace {

using nlohmann::json;

// The two lists are written as given, with no check that they are equally long. A unit and its
// cell are matched by index.
json Formation(std::vector<std::string> ids, std::vector<std::pair<int, int>> cells) {
    json f;
    f["quanIDs"] = ids;
    f["quanSlots"] = json::array();
    for (auto [x, y] : cells) f["quanSlots"].push_back({x, y});
    return f;
}

// A small board file: levels 3, 4 (a boss level) and 5, one bonus and one challenge level.
json SmallBoard() {
    json j;
    j["levelDatas"] = json::array();
    for (int lv : {3, 4, 5})
        j["levelDatas"].push_back(
            {{"level", lv},
             {"doiHinh", Formation({"Danh_Gan_1", "Boss_meo_1"}, {{2, 3}, {2, 4}})}});
    // The bonus record puts one unit on each half: (0, 0) is the player's and (1, 4) the enemy's.
    j["levelBonusDatas"] = json::array(
        {{{"level", 2},
          {"isLevelBoss", false},
          {"levelBonusDoiHinh", Formation({"Danh_Gan_1", "Danh_Xa_1"}, {{0, 0}, {1, 4}})}}});
    j["levelChallengeDatas"] =
        json::array({{{"level", 0},
                      {"levelChallengeDoiHinh", Formation({"Danh_Gan_2"}, {{1, 3}})},
                      {"goldReward", 4300},
                      {"heroReward", "Danh_Gan_3"},
                      {"mapReward", "shop_map_1"}}});
    // Level 4 is the boss level of this board, and the content check wants a player army for each
    // boss level.
    j["listPlayerQuanID"] =
        json::array({{{"level", 4}, {"quanIDs", {"Danh_Gan_1", "Danh_Xa_1", "Danh_Xa_2"}}}});
    return j;
}

// The name passed here becomes the prefix of every load error that the tests compare.
std::unique_ptr<GridCreator> Load(const json& j, std::vector<std::string>& errors) {
    return GridCreator::FromJson(j, "GridCreator.json", errors);
}

TEST(GridCreator, ReadsLevelsAndDerivesBossLevels) {
    std::vector<std::string> errors;
    auto g = Load(SmallBoard(), errors);
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The JSON gives no size, so 5 by 6 comes from the loader itself.
    EXPECT_EQ(g->Width(), 5);
    EXPECT_EQ(g->Height(), 6);
    ASSERT_EQ(g->levelDatas.size(), 3u);
    // The three records differ only in their number and carry no boss flag. Levels count from 0,
    // so the fifth one is level 4, and it alone is listed.
    ASSERT_EQ(g->newListLevelBoss.size(), 1u);
    EXPECT_EQ(g->newListLevelBoss[0].level, 4);
    EXPECT_TRUE(g->IsBossLevel(4));
    EXPECT_FALSE(g->IsBossLevel(5));

    ASSERT_NE(g->GetLevelData(5), nullptr);
    EXPECT_EQ(g->GetLevelData(5)->doiHinh.quanSlots[1], int2(2, 4));
    EXPECT_EQ(g->GetLevelData(99), nullptr);
    EXPECT_NE(g->GetRandomLevelData(), nullptr);
    const auto* c = g->GetLevelChallengeData(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->heroReward, ItemID::Danh_Gan_3);
    EXPECT_EQ(c->mapReward, ItemID::shop_map_1);
    ASSERT_NE(g->GetPlayerQuan(4), nullptr);
    EXPECT_EQ(g->GetPlayerQuan(4)->quanIDs.size(), 3u);
    EXPECT_EQ(g->GetPlayerQuan(9), nullptr);
}

TEST(GridCreator, UnitValuesFollowTheMergeOrder) {
    std::vector<std::string> errors;
    auto g = Load(SmallBoard(), errors);
    // The small board has no such list, so the values do not depend on the file. Melee tiers fill
    // indexes 0 to 9 and ranged ones start at 10, which makes index 3 the fourth melee tier and
    // index 11 the second ranged one.
    ASSERT_EQ(g->goldMerge.size(), 24u);  // ten melee, ten ranged, four bosses
    EXPECT_EQ(g->goldMerge[0].id, ItemID::Danh_Gan_1);
    EXPECT_EQ(g->goldMerge[0].value, 288);
    EXPECT_EQ(g->goldMerge[3].value, 5888);
    EXPECT_EQ(g->goldMerge[10].id, ItemID::Danh_Xa_1);
    EXPECT_EQ(g->goldMerge[11].value, 704);
}

TEST(GridCreator, ValidationNamesTheBadLevel) {
    json j = SmallBoard();
    // Bonus level 2 now has three cells for two units, and the next line gives level 4 three units
    // for two cells.
    j["levelBonusDatas"][0]["levelBonusDoiHinh"]["quanSlots"].push_back({3, 3});
    j["levelDatas"][1]["doiHinh"]["quanIDs"].push_back("Danh_Gan_2");
    j["levelDatas"][2]["doiHinh"]["quanIDs"][0] = "Zombie";  // not a unit of the chains
    std::vector<std::string> errors;
    auto g = Load(j, errors);
    // The whole list is compared, so the order counts: the bonus level is named ahead of the
    // normal ones.
    EXPECT_EQ(g->Validate(), (std::vector<std::string>{"Sai bonus level 2", "Sai level 4",
                                                       "Sai quan ID level 5"}));
}

TEST(GridCreator, LoadErrorsNameFileAndPlace) {
    json j = SmallBoard();
    j["levelDatas"][0]["doiHinh"]["quanIDs"][0] = "Danh_Gan_11";
    j["levelDatas"][1].erase("level");
    j["levelChallengeDatas"][0]["levelChallengeDoiHinh"]["quanSlots"][0] = "2,3";
    j.erase("levelBonusDatas");
    std::vector<std::string> errors;
    auto g = Load(j, errors);
    // Loading goes on after each fault, so four edits give four messages. They follow the order
    // normal, bonus, challenge, not the order of the edits above, where the challenge was changed
    // before the bonus list was erased.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "GridCreator.json: levelDatas[0].doiHinh.quanIDs[0]: unknown unit "
                          "identifier \"Danh_Gan_11\"",
                          "GridCreator.json: levelDatas[1].level: missing",
                          "GridCreator.json: levelBonusDatas: missing list",
                          "GridCreator.json: levelChallengeDatas[0].levelChallengeDoiHinh."
                          "quanSlots[0]: a cell is [x, y]"}));
    // A list that is absent yields no record at all.
    EXPECT_EQ(g->GetRandomLevelBonusData(), nullptr);
    // The error list is reused and still holds the four messages from before, hence the look at
    // its last entry. A root of the wrong kind still returns an object, one without levels.
    auto bad = Load(json::array(), errors);
    EXPECT_EQ(errors.back(), "GridCreator.json: (root): not an object");
    EXPECT_EQ(bad->GetRandomLevelData(), nullptr);
}

// Challenges 1 and 2 granting the other two bonus maps, so that every map can be won.
json WithAllMapsGranted(json j) {
    for (int lv : {1, 2}) {
        // This is a copy, so editing it leaves challenge 0 and its grant of shop_map_1 alone.
        json c = j["levelChallengeDatas"][0];
        c["level"] = lv;
        // Level 1 grants shop_map_2 and level 2 grants shop_map_3.
        c["mapReward"] = "shop_map_" + std::to_string(lv + 1);
        j["levelChallengeDatas"].push_back(c);
    }
    return j;
}

std::vector<std::string> Check(const json& j, const std::string& name) {
    auto dir = std::filesystem::path(MF_BINARY_DIR) / name;
    std::filesystem::create_directories(dir / "Managers");
    // The unnamed stream closes at the end of this statement, so the file is completely written
    // before the check reads it.
    std::ofstream(dir / "Managers" / "GridCreator.json") << j.dump();
    return GridCreator::CheckContent(dir.string());
}

TEST(GridCreator, CheckNeedsAMapRowForEveryRewardAndAChallengeForEveryBonusMap) {
    json j = WithAllMapsGranted(SmallBoard());
    EXPECT_TRUE(Check(j, "board_check_maps_ok").empty());
    j["levelChallengeDatas"][2]["mapReward"] = "shop_map_end";  // past the maps
    // A challenge without a map reward is no error in itself. Together the two edits take away the
    // sole grants of maps 2 and 3, so the list has three entries: one for the bad identifier and
    // one for each map left without a challenge.
    j["levelChallengeDatas"][1]["mapReward"] = "None";
    auto errors = Check(j, "board_check_maps");
    const std::string file = (std::filesystem::path(MF_BINARY_DIR) / "board_check_maps" /
                              "Managers" / "GridCreator.json")
                                 .string();
    EXPECT_EQ(errors, (std::vector<std::string>{
                          file + ": levelChallengeDatas[2].mapReward: not a shop map",
                          file + ": levelChallengeDatas: no challenge grants the map shop_map_2 "
                                 "(\"Garden\")",
                          file + ": levelChallengeDatas: no challenge grants the map shop_map_3 "
                                 "(\"Castle\")"}));
}

TEST(GridCreator, CheckReportsBossLevelWithoutPlayerArmyAndStrayCells) {
    json j = WithAllMapsGranted(SmallBoard());
    // With the list empty, boss level 4 has no army to go with it.
    j["listPlayerQuanID"] = json::array();
    j["levelDatas"][0]["doiHinh"]["quanSlots"][0] = {2, 1};   // an enemy on the player half
    j["levelChallengeDatas"][0]["mapReward"] = "shop_map_4";  // a shop map without a map row
    // A unit right behind the enlarged boss cannot be seen.
    j["levelDatas"][1]["doiHinh"] = {{"quanIDs", {"Boss_meo_1", "Danh_Xa_1", "Danh_Xa_2"}},
                                     {"quanSlots", {{2, 4}, {1, 5}, {2, 5}}}};
    auto dir = std::filesystem::path(MF_BINARY_DIR) / "board_check_content";
    std::filesystem::create_directories(dir / "Managers");
    std::ofstream(dir / "Managers" / "GridCreator.json") << j.dump();
    auto errors = GridCreator::CheckContent(dir.string());
    // Only the end of a message is compared, which keeps the folder path out of the expected
    // texts.
    auto has = [&](const std::string& tail) {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.size() >= tail.size() &&
                   e.compare(e.size() - tail.size(), tail.size(), tail) == 0;
        });
    };
    EXPECT_TRUE(has("listPlayerQuanID: boss level 4 has no entry"));
    EXPECT_TRUE(
        has("levelDatas[0].doiHinh.quanSlots[0]: cell (2, 1) is off rows 3-5 of the board"));
    EXPECT_TRUE(
        has("GridCreator.json: levelChallengeDatas[0].mapReward: shop_map_4 has no row "
            "in the map table"));
    // Cell (1, 5) is in the same back row but one column aside, and it draws no message.
    EXPECT_TRUE(
        has("levelDatas[1].doiHinh.quanSlots[2]: cell (2, 5) is hidden behind the boss "
            "at (2, 4)"));
    // ... and Warehouse, which that challenge granted, is now granted by none.
    EXPECT_TRUE(has("no challenge grants the map shop_map_1 (\"Warehouse\")"));
    // The five messages above are the whole list, so an extra complaint fails the test as well.
    EXPECT_EQ(errors.size(), 5u);
}

TEST(GridCreator, ShippedContentPassesTheCheck) {
    auto errors = GridCreator::CheckContent(MF_SOURCE_ASSETS);
    EXPECT_TRUE(errors.empty()) << errors.front();
    std::vector<std::string> loadErrors;
    auto g = GridCreator::LoadFile(std::string(MF_SOURCE_ASSETS) + "/Managers/GridCreator.json",
                                   loadErrors);
    // These are lower bounds, so that levels can be added without changing the test.
    EXPECT_GE(g->levelDatas.size(), 200u);
    EXPECT_GE(g->levelBonusDatas.size(), 10u);
    EXPECT_GE(g->levelChallengeDatas.size(), 12u);
    // Every boss level has its player army, so bosses differ from level to level.
    for (const auto& b : g->newListLevelBoss) EXPECT_NE(g->GetPlayerQuan(b.level), nullptr);
}

}  // namespace
}  // namespace mf
