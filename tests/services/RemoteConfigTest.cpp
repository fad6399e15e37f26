#include "services/RemoteConfig.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/AssetLoader.h"
#include "engine/JsonReader.h"

namespace mf {
namespace {

std::vector<RemoteConfig::Key> ContentKeys() {
    return RemoteConfig::LoadKeys(AssetLoader::LoadFile("assets/Managers/RemoteConfig.json"));
}

RemoteConfig::Source Text(std::string text) {
    return [text] { return std::optional<std::string>(text); };
}

TEST(RemoteConfigTest, DefaultsComeFromContentBeforeAndWithoutAnOverride) {
    RemoteConfig rc(ContentKeys());
    EXPECT_FALSE(rc.FetchDone);
    EXPECT_TRUE(rc.GetShowSkill());
    EXPECT_TRUE(rc.GetShowBonusLevel());
    EXPECT_FALSE(rc.GetCheckInternet());
    EXPECT_EQ(rc.GetTimeShowInter(), 10.0f);
    EXPECT_EQ(rc.GetInterFromLevel(), 2);
    EXPECT_EQ(rc.WaitAOA(), 6);
    for (int level : {0, 1, 50}) EXPECT_TRUE(rc.isShowAOA(level)) << level;

    rc.FetchDataAsync([] { return std::optional<std::string>(); }, false);
    EXPECT_TRUE(rc.FetchDone);
    EXPECT_TRUE(rc.IsInit);
    EXPECT_EQ(rc.GetInterFromLevel(), 2);
}

TEST(RemoteConfigTest, AnOverrideReplacesGoodValuesAndKeepsTheDefaultForBadOnes) {
    RemoteConfig rc(ContentKeys());
    rc.FetchDataAsync(Text(R"({"time_show_inter": 4, "level_show_inter": "5", "wait_aoa": 999,
                               "show_skill": false, "show_aoa_level": 3, "nonsense": 1})"),
                      false);
    EXPECT_TRUE(rc.IsInit);
    EXPECT_EQ(rc.GetTimeShowInter(), 4.0f);
    EXPECT_EQ(rc.GetInterFromLevel(), 2);  // a text where a number belongs
    EXPECT_EQ(rc.WaitAOA(), 6);            // out of range
    EXPECT_FALSE(rc.GetShowSkill());
    EXPECT_FALSE(rc.isShowAOA(2));
    EXPECT_TRUE(rc.isShowAOA(3));
}

TEST(RemoteConfigTest, EveryFailedFetchStillEndsWithFetchDoneAndTheDefaults) {
    struct Case {
        const char* name;
        RemoteConfig::Source source;
    };
    const Case cases[] = {
        {"not json", Text("{ time_show_inter: ")},
        {"not an object", Text("[1, 2]")},
        {"throws", []() -> std::optional<std::string> { throw std::runtime_error("disk gone"); }},
    };
    for (const Case& c : cases) {
        RemoteConfig rc(ContentKeys());
        rc.FetchDataAsync(c.source, false);
        EXPECT_TRUE(rc.FetchDone) << c.name;
        EXPECT_FALSE(rc.IsInit) << c.name;
        EXPECT_EQ(rc.GetTimeShowInter(), 10.0f) << c.name;
    }
}

TEST(RemoteConfigTest, AFetchOnTheWorkerPublishesItsValuesWithTheFlags) {
    RemoteConfig rc(ContentKeys());
    rc.FetchDataAsync(Text(R"({"time_show_inter": 7})"), true);
    // Poll as the frame loop does; once FetchDone reads true the values are complete.
    while (!rc.FetchDone.load()) std::this_thread::yield();
    EXPECT_EQ(rc.GetTimeShowInter(), 7.0f);
    rc.FetchDataAsync(Text(R"({"time_show_inter": 1})"), true);  // once per run
    rc.Join();
    EXPECT_EQ(rc.GetTimeShowInter(), 7.0f);
}

TEST(RemoteConfigTest, ABadKeyTableIsAContentError) {
    auto load = [](const char* text) {
        return RemoteConfig::LoadKeys(JsonReader::Parse(text, "RemoteConfig.json"));
    };
    EXPECT_THROW(load(R"({"keys": [{"key": "a", "type": "long", "default": 1}]})"), AssetError);
    EXPECT_THROW(load(R"({"keys": [{"key": "a", "type": "int", "default": "x"}]})"), AssetError);
    EXPECT_THROW(load(R"({"keys": [{"key": "a", "type": "int", "default": 1},
                                   {"key": "a", "type": "int", "default": 2}]})"),
                 AssetError);
}

}  // namespace
}  // namespace mf
