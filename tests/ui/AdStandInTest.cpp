// The stand-in for the rewarded advertisement: headless it grants at once; in the window an
// overlay reading as an advertisement counts down in real time and then grants; the setting
// "Debug Ads Fail" (or failAll) makes every request fail.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/UiText.h"
#include "ui/AdStandIn.h"

namespace mf::test {

class AdStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Install(&prefs);
        Time::Reset();
        SceneManager::Reset();
    }
    void TearDown() override {
        SceneManager::Reset();
        Prefs::Install(nullptr);
        Time::Reset();
    }
    void Request() {
        ads.ShowVideoReward(
            AdLocation::Spin, [this] { ++granted; }, [this] { ++failed; });
    }
    Prefs prefs;
    AdStandIn ads;
    int granted = 0, failed = 0;
};

TEST_F(AdStandInTest, HeadlessGrantsAtOnce) {
    Request();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(ads.requests, 1);
}

TEST_F(AdStandInTest, FailSettingAndSwitchMakeEveryRequestFail) {
    prefs.SetInt("Debug Ads Fail", 1);
    Request();
    prefs.SetInt("Debug Ads Fail", 0);
    ads.failAll = true;
    ads.showOverlay = true;
    Request();
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(failed, 2);
    EXPECT_FALSE(SceneManager::persistent().Find("AdOverlay"));
}

TEST_F(AdStandInTest, WindowShowsACountdownOverlayThenGrants) {
    ads.showOverlay = true;
    ads.seconds = 3;
    Request();
    GameObject* overlay = SceneManager::persistent().Find("AdOverlay");
    ASSERT_TRUE(overlay);
    auto* o = overlay->GetComponent<AdOverlay>();
    EXPECT_TRUE(o->raycastTarget);  // nothing under it can be pressed meanwhile
    Time::SetTimeScale(0);          // a pausing popup is open: the countdown runs in real time
    Engine::Steps(66);
    EXPECT_EQ(o->txtCount->text, "Reward in 2...");
    EXPECT_EQ(granted, 0);
    Engine::Steps(120);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(SceneManager::persistent().Find("AdOverlay"));
}

}  // namespace mf::test
