/*
 * Drives an AdsManager through rewarded, interstitial and app-open requests and checks that each
 * is settled as expected. The network is either a scripted one, whose callbacks the tests fire by
 * hand, or the local one, which moves forward as Update is called. Remote values, analytics and a
 * fake host are shared through the fixture, while the tests build their own managers and count
 * outcomes in paid and failed. Two clocks are involved: seconds passed to Update carry a pending
 * request along, and host.time measures the gaps between advertisements.
 */
#include "services/AdsManager.h"

#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "engine/AssetLoader.h"
#include "services/AnalyticsManager.h"
#include "services/LocalAdProvider.h"
#include "services/RemoteConfig.h"

namespace mf {
namespace {

// A network that calls back only when the test says so, as often and in whatever order.
struct ScriptedProvider : IAdProvider {
    bool available = true;
    int shows = 0;
    AdCallbacks last;
    void SetConsent(bool) override {}
    bool IsAvailable(AdKind) const override { return available; }
    // Nothing is called back here, so a request is still pending when the manager's show call
    // returns. The next Show overwrites last, so a test that needs the callbacks of an earlier
    // request copies them first.
    void Show(AdKind, std::string_view, AdCallbacks cb) override {
        ++shows;
        last = std::move(cb);
    }
    bool ShowBanner(bool) override { return true; }
    void Update(double) override {}
};

// Members are built in declaration order and destroyed in reverse, so folder must stay above
// analytics, which is constructed from it. GoogleTest makes a new fixture for each test, so the
// counters start at zero there, but not between the cases of a loop.
struct AdsFixture : ::testing::Test {
    test::TempFolder folder;
    RemoteConfig remote{
        RemoteConfig::LoadKeys(AssetLoader::LoadFile("assets/Managers/RemoteConfig.json"))};
    AnalyticsManager analytics{folder.folder(), [] { return std::int64_t{0}; }};
    test::FakeAdsHost host;
    int paid = 0, failed = 0;

    void SetUp() override { analytics.Init(true); }
    std::function<void()> Pay() {
        return [this] { ++paid; };
    }
    std::function<void()> Fail() {
        return [this] { ++failed; };
    }
    // A line without an event field yields the empty string and matches no name asked for here; a
    // malformed line makes parse throw, which fails the test.
    int Events(std::string_view name) const {
        int n = 0;
        for (const auto& l : analytics.lastEvents())
            if (nlohmann::json::parse(l).value("event", "") == name) ++n;
        return n;
    }
};

// In "ocgr" the close without a reward starts the grace period, g runs it out and counts one
// failure, and the late r changes nothing. In "ofrcg" the failed show has already settled the
// request, so the reward after it does not pay.
TEST_F(AdsFixture, EachRewardedRequestIsSettledOnceWhateverTheCallbackOrder) {
    struct Case {
        const char* order;  // o opened, r rewarded, c closed, f show failed, g grace passes
        int paid, failed;
    };
    const Case cases[] = {
        {"orcg", 1, 0},   {"ocrg", 1, 0},  // a reward just after the close still pays
        {"ocg", 0, 1},    {"ocgr", 0, 1},  // too late: failed once, the late reward pays nothing
        {"orrccg", 1, 0}, {"fcr", 0, 1},  {"ofrcg", 0, 1},
    };
    for (const Case& c : cases) {
        ScriptedProvider net;
        AdsManager ads(net, remote, analytics, host, true);
        paid = failed = 0;
        ads.ShowVideoReward(AdLocation::Spin, Pay(), Fail());
        AdCallbacks cb = net.last;
        for (const char* s = c.order; *s; ++s) {
            if (*s == 'o') cb.opened();
            if (*s == 'r') cb.rewarded();
            if (*s == 'c') cb.closed();
            if (*s == 'f') cb.showFailed("broken");
            // The extra 0.1 puts the step clearly past the limit, so the result does not hang on
            // how the exact boundary is treated.
            if (*s == 'g') ads.Update(AdsManager::kRewardGrace + 0.1);
        }
        EXPECT_EQ(paid, c.paid) << c.order;
        EXPECT_EQ(failed, c.failed) << c.order;
        EXPECT_FALSE(ads.pending()) << c.order;
        EXPECT_FALSE(ads.isPause) << c.order;
    }
}

TEST_F(AdsFixture, ASecondRequestWhileOneIsPendingIsRefusedAndTheFirstStillSettles) {
    ScriptedProvider net;
    AdsManager ads(net, remote, analytics, host, true);
    ads.ShowVideoReward(AdLocation::Spin, Pay(), Fail());
    AdCallbacks first = net.last;
    int secondPaid = 0, secondFailed = 0;
    ads.ShowVideoReward(
        AdLocation::ConQua, [&] { ++secondPaid; }, [&] { ++secondFailed; });
    EXPECT_EQ(net.shows, 1);
    // The refusal is reported during the call itself, before the first request has had any
    // callback. The interstitial below is refused as well, so one pending request blocks both
    // kinds.
    EXPECT_EQ(secondFailed, 1);
    EXPECT_FALSE(ads.TryToShowInterstitial("PopupCard"));
    first.opened();
    first.rewarded();
    first.closed();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(secondPaid, 0);
    EXPECT_EQ(Events("rewarded_video_show"), 1);
    EXPECT_EQ(host.sounds, std::vector<std::string>{"Rewarded"});
    // A callback of a finished request does nothing to the next one.
    ads.ShowVideoReward(AdLocation::Spin, Pay(), Fail());
    first.closed();
    // If the stale close had been taken for the new request, this step would run out its grace
    // period and failed would become 1.
    ads.Update(AdsManager::kRewardGrace + 0.1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(ads.pending());
}

TEST_F(AdsFixture, PausingAndResumingHappensOnceAroundAnAdvertisement) {
    ScriptedProvider net;
    AdsManager ads(net, remote, analytics, host, true);
    ads.ShowVideoReward(AdLocation::Spin, Pay(), Fail());
    net.last.opened();
    net.last.opened();
    EXPECT_EQ(host.pauses, 1);
    net.last.closed();
    net.last.closed();
    EXPECT_EQ(host.resumes, 1);
}

TEST_F(AdsFixture, NothingToShowOrAFailedShowNeverPays) {
    for (AdMode mode : {AdMode::NoFill, AdMode::Fail}) {
        LocalAdProvider net;
        net.mode = mode;
        AdsManager ads(net, remote, analytics, host, true);
        paid = failed = 0;
        ads.ShowVideoReward(AdLocation::Spin, Pay(), Fail());
        // The limit of 600 steps is ten simulated seconds, so a request that never settles fails
        // the checks below instead of hanging the test.
        for (int i = 0; i < 600 && ads.pending(); ++i) ads.Update(1.0 / 60);
        EXPECT_EQ(paid, 0) << AdModeName(mode);
        EXPECT_EQ(failed, 1) << AdModeName(mode);
        EXPECT_FALSE(ads.pending()) << AdModeName(mode);
    }
}

TEST_F(AdsFixture, TheLocalNetworkPaysOkAndSlowVideosOnceAfterTheirCountdown) {
    for (AdMode mode : {AdMode::Ok, AdMode::Slow}) {
        LocalAdProvider net;
        net.mode = mode;
        AdsManager ads(net, remote, analytics, host, true);
        paid = failed = 0;
        ads.ShowVideoReward(AdLocation::Spin, Pay(), Fail());
        // Two frames are run first to show that the reward does not arrive at the start of the
        // video; the loop below then allows up to 20 seconds.
        ads.Update(1.0 / 60);
        ads.Update(1.0 / 60);
        EXPECT_EQ(paid, 0) << AdModeName(mode);
        for (int i = 0; i < 1200 && ads.pending(); ++i) ads.Update(1.0 / 60);
        EXPECT_EQ(paid, 1) << AdModeName(mode);
        EXPECT_EQ(failed, 0) << AdModeName(mode);
    }
}

TEST_F(AdsFixture, InterstitialsFollowTheLevelGateAndTheCooldown) {
    LocalAdProvider net;
    // A video of 0.1 seconds ends well within the 60 steps, one second in total, that run allows.
    net.interSeconds = 0.1;
    AdsManager ads(net, remote, analytics, host, true);
    auto run = [&] {
        for (int i = 0; i < 60 && ads.pending(); ++i) ads.Update(1.0 / 60);
    };
    // Before the remote values: from level 3, every 30 s.
    host.level = 2;
    host.time = 1000;
    EXPECT_FALSE(ads.TryToShowInterstitial("spin_no_thank"));
    remote.FetchDataAsync({}, false);
    // Zero seconds lets the manager take up the fetched values without moving time on. The level 2
    // host refused above is now accepted.
    ads.Update(0);  // the defaults of content: from level 2, every 10 s
    EXPECT_TRUE(ads.TryToShowInterstitial("spin_no_thank"));
    run();
    host.level = 1;
    // Sixty seconds is far beyond the 10-second cooldown, so the refusal below can come from the
    // level alone.
    host.time += 60;
    EXPECT_FALSE(ads.TryToShowInterstitial("spin_no_thank"));
    host.level = 2;
    host.time += 0;
    // No time has passed since that refusal, so this success also shows that a refused attempt
    // does not restart the cooldown.
    EXPECT_TRUE(ads.TryToShowInterstitial("spin_no_thank"));
    run();
    host.time += 9.5;
    int refused = 0;
    EXPECT_FALSE(ads.TryToShowInterstitial("PopupCard", {}, [&] { ++refused; }));
    EXPECT_EQ(refused, 1);
    EXPECT_NEAR(ads.SecondsUntilInterstitial(), 0.5, 1e-9);
    // This brings the gap to exactly 10 seconds, which is already enough. Both 9.5 and 0.5 are
    // exact in binary, so rounding cannot tip the comparison.
    host.time += 0.5;
    EXPECT_TRUE(ads.TryToShowInterstitial("PopupCard"));
    run();
    // Six attempts were made and three shown; refused ones leave no show event.
    EXPECT_EQ(Events("Interstitial_show"), 3);
}

TEST_F(AdsFixture, EachOpenedAdvertisementReportsOneImpression) {
    ScriptedProvider net;
    AdsManager ads(net, remote, analytics, host, true);
    ads.ShowVideoReward(AdLocation::DailyReward, Pay(), Fail());
    net.last.opened();
    net.last.rewarded();
    net.last.closed();
    // ASSERT stops the test here, since without an impression the loop below would skip every line
    // and check nothing.
    ASSERT_EQ(Events(AnalyticsManager::kImpressionEvent), 1);
    for (const auto& l : analytics.lastEvents()) {
        auto j = nlohmann::json::parse(l);
        if (j.value("event", "") != AnalyticsManager::kImpressionEvent) continue;
        std::vector<std::string> keys;
        // The order of the keys is part of the check. Plain nlohmann::json sorts keys by name, so
        // the line is parsed again with ordered_json, which keeps them as written.
        const auto ordered = nlohmann::ordered_json::parse(l);
        for (const auto& item : ordered["params"].items()) keys.push_back(item.key());
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "currency",
                                            "value", "placement", "country_code", "ad_format"}));
        EXPECT_EQ(j["params"]["placement"], "DailyReward");
    }
}

TEST_F(AdsFixture, ARemoteCooldownReplacesTheDefault) {
    LocalAdProvider net;
    AdsManager ads(net, remote, analytics, host, true);
    remote.FetchDataAsync([] { return std::optional<std::string>(R"({"time_show_inter": 60})"); },
                          false);
    ads.Update(0);
    EXPECT_EQ(ads.interCooldown, 60.0f);
    // The fetched text sets the cooldown alone, so the level gate comes from the content defaults.
    EXPECT_EQ(ads.interFromLevel, 2);
}

TEST_F(AdsFixture, TheSkipCounterWorksOnlyInDeveloperBuilds) {
    host.cheatAds = 1;
    ScriptedProvider net;
    AdsManager dev(net, remote, analytics, host, true);
    dev.ShowVideoReward(AdLocation::Spin, Pay(), Fail());
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(net.shows, 0);
    EXPECT_EQ(Events("rewarded_video_show"), 0);

    AdsManager release(net, remote, analytics, host, false);
    release.ShowVideoReward(AdLocation::Spin, Pay(), Fail());
    // The count is still 1 from the developer manager: here the video has been requested from the
    // network but not yet rewarded.
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(net.shows, 1);
}

TEST_F(AdsFixture, ReturningSoonAfterAnAdvertisementShowsNoAppOpen) {
    ScriptedProvider net;
    AdsManager ads(net, remote, analytics, host, true);
    ads.ShowVideoReward(AdLocation::Spin, Pay(), Fail());
    net.last.opened();
    net.last.rewarded();
    net.last.closed();
    // Two seconds after the close, the return to the app adds no show; at four seconds it does,
    // taking the count from 1 to 2.
    host.time += 2;
    ads.OnApplicationPause(false);
    EXPECT_EQ(net.shows, 1);
    host.time += 2;
    ads.OnApplicationPause(false);
    EXPECT_EQ(net.shows, 2);
}

TEST_F(AdsFixture, ASceneChangeDropsWhatAPendingRequestWouldPay) {
    ScriptedProvider net;
    AdsManager ads(net, remote, analytics, host, true);
    ads.ShowVideoReward(AdLocation::Spin, Pay(), Fail());
    net.last.opened();
    ads.OnSceneChanged();
    net.last.rewarded();
    net.last.closed();
    // Neither counter can go below zero, so a zero sum means that neither outcome ran. The request
    // must still stop being pending, or it would block later ones.
    EXPECT_EQ(paid + failed, 0);
    EXPECT_FALSE(ads.pending());
}

}  // namespace
}  // namespace mf
