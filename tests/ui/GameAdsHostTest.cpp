// Covering the game for a full-screen advertisement: the time scale and the mixer go to 0 for
// this run only. The player's music and sound settings stay as they are in the store and on
// disk, so a kill during the advertisement loses nothing; afterwards a pausing popup keeps the
// game paused.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "services/IAudio.h"
#include "ui/AudioAssistant.h"
#include "ui/GameAdsHost.h"

namespace mf::test {

class GameAdsHostTest : public UiFixture {};

TEST_F(GameAdsHostTest, AnAdvertisementMutesAtRunTimeAndSavesNothing) {
    User& u = User::Instance();
    u.SetEnableMusic(true);
    u.SetEnableSound(true);
    u.Save();
    const auto savePath = dir_ / "UserDataPath";
    const auto before = std::filesystem::last_write_time(savePath);
    const float master = AudioAssistant::Mixer().MasterVolume();
    NullAudio audio;
    GameAdsHost host(audio);

    host.PauseForAd();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioAssistant::Mixer().MasterVolume(), 0.0f);
    EXPECT_TRUE(u.EnableMusic());
    EXPECT_TRUE(u.EnableSound());
    EXPECT_EQ(prefs_.GetFloat("Music Volume", 1.0f), 1.0f);
    EXPECT_EQ(std::filesystem::last_write_time(savePath), before);
    // What a restart after a kill here would read.
    User fresh;
    fresh.Init();
    EXPECT_TRUE(fresh.EnableMusic());
    EXPECT_TRUE(fresh.EnableSound());

    host.ResumeAfterAd();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioAssistant::Mixer().MasterVolume(), master);
}

TEST_F(GameAdsHostTest, APausingPopupKeepsTheGamePausedAfterTheAdvertisement) {
    NullAudio audio;
    GameAdsHost host(audio);
    manager->OpenPopup(kPausing);
    Frames(2);
    host.PauseForAd();
    host.ResumeAfterAd();
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace mf::test
