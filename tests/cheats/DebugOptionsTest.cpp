// The cheat options on a fresh player store: coin additions stop at the counter's maximum, the
// level jump never goes below 0, and the bonus-level jump sets the very switch the match
// controller reads when it builds the bonus stage.

#include "cheats/DebugOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "engine/Prefs.h"
#include "player/DataPersistent.h"
#include "player/User.h"
#include "tests/TestDataFolder.h"
#include "ui/PopupSpin.h"

namespace mf {
namespace {

// Gives each test its own store and player, and records scene loads instead of performing them.
class DebugOptionsTest : public ::testing::Test {
protected:
    // The store goes in before the player is initialized, because Init reads from it.
    void SetUp() override {
        dir_ = FreshTestDataFolder("cheat_tests");
        Prefs::Install(&prefs_);
        User::SetInstance(std::make_unique<User>());
        User::Instance().Init();
        // The name is copied into a string, as a view need not outlive the call.
        options.loadScene = [this](std::string_view s) { loaded.emplace_back(s); };
    }
    // The switches are static and would carry over into the next test. The store is uninstalled
    // because the installed pointer refers to a member that dies with the fixture.
    void TearDown() override {
        GameManager::debugLevelBonus = -1;
        GameManager::isPlayLevelBonus = false;
        GameManager::cheatLevelChallenge = -1;
        GameManager::isPlayingChallenge = false;
        Prefs::Install(nullptr);
    }
    // What a restart would read.
    int Stored(ItemID id) {
        // A second player initialized from the store sees only what was written there, so a change
        // kept just in memory does not pass.
        User fresh;
        fresh.Init();
        return fresh.Item(id);
    }

    Prefs prefs_;
    std::filesystem::path dir_;
    DebugOptions options;
    std::vector<std::string> loaded;
};

TEST_F(DebugOptionsTest, CoinsStopAtTheCountersMaximum) {
    const int start = User::Instance().Item(ItemID::Gold);
    options.Gold();
    EXPECT_EQ(User::Instance().Item(ItemID::Gold), start + DebugOptions::kGold);
    // Three additions would go past the 32-bit maximum. The counter must stop there and not wrap
    // to a negative number, both in memory and in the store.
    options.Gold();
    options.Gold();
    EXPECT_EQ(User::Instance().Item(ItemID::Gold), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Stored(ItemID::Gold), std::numeric_limits<std::int32_t>::max());
}

TEST_F(DebugOptionsTest, TheLevelJumpClampsAtZero) {
    struct Case {
        int set, stored;
    };
    // The smallest int is included because it is the extreme a clamp has to take: it ends at 0
    // just as -5 does.
    for (Case c : {Case{4, 4}, Case{-5, 0}, Case{std::numeric_limits<int>::min(), 0}}) {
        options.SetLevel(c.set);
        options.Level();
        EXPECT_EQ(User::Instance().Item(ItemID::PlayingLevel), c.stored) << c.set;
        EXPECT_EQ(Stored(ItemID::PlayingLevel), c.stored) << c.set;
    }
    // Writing the field skips the setter's clamp, so Level has to clamp on its own.
    options.level = -3;  // set around the setter
    options.Level();
    EXPECT_EQ(User::Instance().Item(ItemID::PlayingLevel), 0);
    // Three jumps in the loop and one after it, each loading a scene once.
    EXPECT_EQ(loaded.size(), 4u);
}

TEST_F(DebugOptionsTest, TheBonusLevelJumpSetsTheSwitchTheMatchReads) {
    options.SetLevelBonus(-2);
    EXPECT_EQ(options.levelBonus, 0);
    options.SetLevelBonus(9);
    options.LevelBonus();  // this build has no bonus-level screen: straight into it
    EXPECT_EQ(GameManager::debugLevelBonus, 9);
    EXPECT_EQ(PopupSpin::cheatLevelBonus, 9);
    EXPECT_TRUE(GameManager::isPlayLevelBonus);
    EXPECT_EQ(loaded, std::vector<std::string>{"GameScene"});
}

TEST_F(DebugOptionsTest, TheChallengeJumpPlaysThatChallengeNext) {
    options.SetLevelChallenge(-1);
    // -1 becomes challenge 0, which differs from the -1 that TearDown puts back.
    options.LevelChallenge();
    EXPECT_EQ(GameManager::cheatLevelChallenge, 0);
    EXPECT_TRUE(GameManager::isPlayingChallenge);
}

TEST_F(DebugOptionsTest, SkippedVideosAreCountedInTheStore) {
    options.SkipAdsReward();
    options.SkipAdsReward();
    EXPECT_EQ(Stored(ItemID::cheatAds), 2);
}

TEST_F(DebugOptionsTest, AJumpWithoutASceneLoaderFailsLoudly) {
    // With no loader set, the jump must report a logic_error itself and not return as if it had
    // worked.
    options.loadScene = nullptr;
    EXPECT_THROW(options.Level(), std::logic_error);
}

}  // namespace
}  // namespace mf
