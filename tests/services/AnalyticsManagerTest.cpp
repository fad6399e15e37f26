#include "services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ServiceTestSupport.h"

namespace mf {
namespace {

using test::TempFolder;

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

AnalyticsManager Make(TempFolder& t, AnalyticsManager::Options o = {}) {
    return AnalyticsManager(
        t.folder(), [] { return std::int64_t{1766400000000}; }, o);
}

TEST(AnalyticsManagerTest, ADeclinedConsentWritesNothingAtAll) {
    TempFolder t;
    AnalyticsManager a = Make(t);
    a.ad_impression({{"ad_source", "local"}});
    a.Init(false);
    a.level_start(1);
    a.earn_virtual_currency(ItemID::Gold, 10, "Spin");
    a.Init(true);  // asked once per run
    EXPECT_FALSE(a.analyticsInitialized());
    EXPECT_TRUE(std::filesystem::is_empty(t.dir()));
}

TEST(AnalyticsManagerTest, AfterConsentEventsAreJsonLinesWithTheirParametersInOrder) {
    TempFolder t;
    AnalyticsManager a = Make(t);
    a.level_start(3);  // before the start: dropped
    a.Init(true);
    a.level_start(3);
    a.level_win(3, 42);
    a.rewarded_video_show(3, AdLocation::LuckySpinCard);
    const auto lines = Lines(t.dir() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 5u);  // sign-up property, login, three events
    EXPECT_EQ(lines[1]["event"], "login");
    EXPECT_EQ(lines[2]["event"], "level_start");
    EXPECT_EQ(lines[2]["params"]["level"], 3);
    EXPECT_EQ(lines[3]["params"].dump(), R"({"level":3,"time":42})");
    EXPECT_EQ(lines[4]["params"]["placement"], "LuckySpinCard");
    for (const auto& l : lines) EXPECT_EQ(l["user"], a.userId());
    EXPECT_EQ(a.lastEvents().size(), 5u);
}

TEST(AnalyticsManagerTest, TheUserIdIsRandomPerInstallAndKeptAcrossRuns) {
    TempFolder one, two;
    std::string first;
    {
        AnalyticsManager a = Make(one);
        a.Init(true);
        first = a.userId();
    }
    AnalyticsManager again = Make(one);
    again.Init(true);
    AnalyticsManager other = Make(two);
    other.Init(true);
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(again.userId(), first);
    EXPECT_NE(other.userId(), first);

    one.folder().WriteText("analytics_id", "../../etc/passwd");
    AnalyticsManager damaged = Make(one);
    damaged.Init(true);
    EXPECT_NE(damaged.userId(), "../../etc/passwd");
    EXPECT_EQ(damaged.userId().size(), 32u);
}

TEST(AnalyticsManagerTest, ImpressionsBeforeTheStartAreWrittenOnceItStarts) {
    TempFolder t;
    AnalyticsManager a = Make(t);
    a.ad_impression({{"ad_source", "local"}, {"value", 0.01}});
    a.ad_impression({{"ad_source", "local"}, {"value", 0.02}});
    EXPECT_EQ(a.queued(), 2u);
    a.Init(true);
    EXPECT_EQ(a.queued(), 0u);
    const auto lines = Lines(t.dir() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2]["event"], AnalyticsManager::kImpressionEvent);
    EXPECT_EQ(lines[3]["params"]["value"], 0.02);
}

TEST(AnalyticsManagerTest, TheFileRotatesAtItsSizeLimit) {
    TempFolder t;
    AnalyticsManager::Options o;
    o.maxBytes = 600;
    AnalyticsManager a = Make(t, o);
    a.Init(true);
    for (int i = 0; i < 20; ++i) a.level_start(i);
    const auto current = std::filesystem::file_size(t.dir() / "analytics.jsonl");
    const auto older = std::filesystem::file_size(t.dir() / "analytics.1.jsonl");
    EXPECT_LE(current, 600u);
    EXPECT_LE(older, 600u);
    EXPECT_GT(older, 0u);
    EXPECT_EQ(Lines(t.dir() / "analytics.jsonl").back()["params"]["level"], 19);
}

}  // namespace
}  // namespace mf
