/*
 * Drives the map shop, the collection rewards and the talent spin through their managers, then
 * reads the saved files back, so that memory and disk are both checked. The managers take a fixed
 * clock or their default one and load their record in Init, which has to come before other calls.
 * A collection claim also changes the User store, where the coins are kept, so its tests need
 * NewStore first and look at both records.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameEvent.h"
#include "engine/DataFolder.h"
#include "engine/SaveJournal.h"
#include "player/CollectionManager.h"
#include "player/DataPersistent.h"
#include "player/PlayerCatalog.h"
#include "player/SaveFiles.h"
#include "player/ShopManager.h"
#include "player/SpinTalentManager.h"
#include "player/UserHero.h"
#include "tests/player/PlayerTestSupport.h"

namespace mf {
namespace {

class ShopStoresTest : public test::SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        // Added after the base set-up, which clears the listeners and would remove this one. The
        // base tear-down drops it again before the fixture goes.
        GameEvent::OnChangeMap.AddListener(ListenerKey(this, nullptr),
                                           [this](ItemID id) { changes.push_back(id); });
    }
    ShopManager& Shop() {
        // A second call destroys the manager made by the first, so a reference kept from the
        // earlier call dangles.
        shop_ = std::make_unique<ShopManager>(PlayerCatalog::Current(), [] { return 1766400000; });
        shop_->Init();
        return *shop_;
    }
    std::optional<UserShopData> OnDisk() {
        // Reads the file instead of asking the manager, so a change that was made in memory but
        // not saved is noticed.
        return DataPersistent::ReadData<UserShopData>(ShopManager::Path).record;
    }
    std::vector<ItemID> changes;
    std::unique_ptr<ShopManager> shop_;
};

TEST_F(ShopStoresTest, ANewShopHasEveryMapLockedAndIsSavedAtOnce) {
    ShopManager& s = Shop();
    auto disk = OnDisk();
    ASSERT_TRUE(disk);
    ASSERT_EQ(disk->listMapItems.size(), 6u);
    EXPECT_EQ(disk->listMapItems[3].mapID, ItemID::shop_map_1);
    for (const auto& m : disk->listMapItems) EXPECT_FALSE(m.isUnlock);
    EXPECT_EQ(s.UsingMap(), ItemID::None);
    // With no map in use there is still a background to show, the first plain one.
    EXPECT_EQ(s.MapToShow(), ItemID::mapBG_1);
    EXPECT_FALSE(s.AnyMapUnlocked());
}

TEST_F(ShopStoresTest, UnlockingSelectsOnceAndTheMapInUseRaisesNothing) {
    ShopManager& s = Shop();
    s.SetUnlockMap(ItemID::mapBG_2);
    EXPECT_EQ(s.UsingMap(), ItemID::mapBG_2);
    // Neither repeat may add to the recorded changes: the map is already unlocked and already in
    // use.
    s.SetUnlockMap(ItemID::mapBG_2);
    s.SetUsingMap(ItemID::mapBG_2);
    EXPECT_EQ(changes, std::vector<ItemID>{ItemID::mapBG_2});
    EXPECT_TRUE(OnDisk()->listMapItems[1].isUnlock);
    EXPECT_FALSE(s.SetUnlockMap(ItemID::Danh_Gan_1));  // no record
}

// A map reached by level must not take the place of the one the player picked in the shop.
TEST_F(ShopStoresTest, AMapUnlockedByLevelKeepsThePlayersChoice) {
    ShopManager& s = Shop();
    s.UnlockMapsByLevel(0);  // City
    // Unlocking as a reward also puts the map in use, which is why selecting it on the next line
    // returns false.
    ASSERT_TRUE(s.UnlockReward(ItemID::shop_map_1));
    EXPECT_FALSE(s.SelectMap(ItemID::shop_map_1));  // in use already
    // This pick by hand is what IsUserSelect remembers, and it makes the level unlocks below leave
    // the map in use alone.
    ASSERT_TRUE(s.SelectMap(ItemID::mapBG_1));
    EXPECT_TRUE(s.IsUserSelect());
    s.UnlockMapsByLevel(20);  // Desert and Harbor come due
    EXPECT_TRUE(s.IsUnlocked(ItemID::mapBG_2));
    EXPECT_TRUE(s.IsUnlocked(ItemID::mapBG_3));
    EXPECT_EQ(s.UsingMap(), ItemID::mapBG_1);
    EXPECT_EQ(OnDisk()->usingMap, ItemID::mapBG_1);
    EXPECT_EQ(s.MapToShow(), ItemID::mapBG_1);
}

TEST_F(ShopStoresTest, LevelUnlocksHappenOnceAtTheirLevelAndTheBackgroundFollowsPricedMaps) {
    ShopManager& s = Shop();
    s.UnlockMapsByLevel(0);
    EXPECT_TRUE(s.IsUnlocked(ItemID::mapBG_1));
    EXPECT_FALSE(s.IsUnlocked(ItemID::mapBG_2));
    // One level short of the boundary: 6 unlocks nothing new, 7 unlocks mapBG_2.
    s.UnlockMapsByLevel(6);
    EXPECT_FALSE(s.IsUnlocked(ItemID::mapBG_2));
    s.UnlockMapsByLevel(7);  // unlock level 8, minus one
    EXPECT_TRUE(s.IsUnlocked(ItemID::mapBG_2));
    // Nobody has picked a map by hand yet, so here the level unlock also selects, unlike in the
    // test above.
    EXPECT_EQ(s.UsingMap(), ItemID::mapBG_2);
    // Plain maps alone leave the first background.
    EXPECT_EQ(s.MapToShow(), ItemID::mapBG_1);
    // A map unlocked once by level is not unlocked (nor selected) by level again.
    ASSERT_TRUE(s.SelectMap(ItemID::mapBG_1));
    // Forgets the events of the earlier steps, so that only the repeated level unlock is judged.
    changes.clear();
    s.UnlockMapsByLevel(7);
    EXPECT_TRUE(changes.empty());
    s.UnlockReward(ItemID::shop_map_2);
    EXPECT_EQ(s.MapToShow(), ItemID::shop_map_2);
    EXPECT_FALSE(s.SelectMap(ItemID::shop_map_3));  // locked
}

TEST_F(ShopStoresTest, ARecordReadBackIsBroughtIntoRangeAndGainsNewRows) {
    // The saved record has two of the six rows, too high a count and a locked map in use. After
    // Init the count is at its cap, no map is in use and the four missing rows are there.
    UserShopData d;
    d.adsWatchToday = 99;
    d.listMapItems.emplace_back(ItemID::mapBG_1);
    d.listMapItems.emplace_back(ItemID::mapBG_2);  // locked
    d.usingMap = ItemID::mapBG_2;
    ASSERT_TRUE(DataPersistent::SaveData(ShopManager::Path, &d));
    ShopManager& s = Shop();
    EXPECT_EQ(s.AdsWatchToday(), ShopManager::MaxAdsPerDay);
    EXPECT_EQ(s.UsingMap(), ItemID::None);
    EXPECT_EQ(s.data().listMapItems.size(), 6u);
    s.SetAdsWatchToday(-3);
    EXPECT_EQ(OnDisk()->adsWatchToday, 0);
}

TEST_F(ShopStoresTest, ACollectionClaimPaysTheWholeRewardOnceForAnOwnedUnit) {
    User& user = NewStore();
    user.Init();
    const int before = user.Item(ItemID::Gold);
    CollectionManager c(PlayerCatalog::Current(), user, [] { return 1766400000; });
    c.Init();
    int notices = 0;
    // The listener refers to a local of this test and stays registered until the tear-down clears
    // the event.
    GameEvent::OnCollectionNotice.AddListener(ListenerKey(this, nullptr), [&] { ++notices; });
    // Starts at -1 so that the 0 expected below proves a refused claim writes the amount.
    int paid = -1;
    EXPECT_EQ(c.ClaimReward(ItemID::Danh_Xa_10, &paid), CollectionManager::Claim::NotOwned);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(c.AnyClaimable());
    user.UnlockHero(ItemID::Danh_Xa_10);
    EXPECT_TRUE(c.Unlocked(ItemID::Danh_Xa_10));
    EXPECT_TRUE(c.AnyClaimable());
    // Drops notices raised by the unlock. Of the three claims that follow, only the one that pays
    // may raise a notice.
    notices = 0;
    EXPECT_EQ(c.ClaimReward(ItemID::Danh_Xa_10, &paid), CollectionManager::Claim::Claimed);
    EXPECT_EQ(paid, 1000000);
    EXPECT_EQ(c.ClaimReward(ItemID::Danh_Xa_10), CollectionManager::Claim::AlreadyClaimed);
    EXPECT_EQ(c.ClaimReward(ItemID::Danh_Gan_1), CollectionManager::Claim::NoRecord);
    EXPECT_EQ(notices, 1);
    // Both files hold the claim before anything flies.
    auto coins = DataPersistent::ReadData<UserData>(User::UserDataPath).record;
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->items.GetOr(ItemID::Gold, 0), before + 1000000);
    auto claims = DataPersistent::ReadData<CollectionData>(CollectionManager::Path).record;
    ASSERT_TRUE(claims);
    EXPECT_TRUE(claims->userCollections.back().isClaimed);
    EXPECT_TRUE(c.Unlocked(ItemID::Danh_Xa_10));  // owned, whatever the claim
}

// A game killed anywhere in the claim's save: after the next start the coins and the claim are
// both there or both not, so claiming again pays the reward exactly once in all.
TEST_F(ShopStoresTest, ACollectionClaimCutShortAtAnyStepIsPaidOnce) {
    // The claim commits two records together, the player's and the collection's, hence the 2.
    const int steps = SaveJournal::StepCount(2);
    // The last round, k equal to steps, sets no fault and covers the claim that completes.
    for (int k = 0; k <= steps; ++k) {
        SCOPED_TRACE("stopped after step " + std::to_string(k));
        // The rounds share one folder, so what the last one saved has to go before a new store
        // reads it.
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            std::filesystem::remove(e.path());
        int before = 0;
        {
            User& user = NewStore();
            user.Init();
            user.UnlockHero(ItemID::Danh_Xa_10);
            // The unit must be on disk before the fault is set; otherwise the restart could lose
            // it and the last claim would be refused as not owned.
            user.Save();
            before = user.Item(ItemID::Gold);
            CollectionManager c(PlayerCatalog::Current(), user, [] { return 1766400000; });
            c.Init();
            if (k < steps)
                SaveJournal::SetFaultForTesting(
                    SaveJournal::Fault{k, SaveJournal::FaultMode::Abandon});
            // The result speaks for memory only: it is Claimed even when the commit was stopped,
            // and LastSaveFailed tells the difference.
            EXPECT_EQ(c.ClaimReward(ItemID::Danh_Xa_10), CollectionManager::Claim::Claimed);
            // Both records went through the one commit that was stopped.
            EXPECT_EQ(user.LastSaveFailed(), k < steps);
            // The fixture resets AtomicFile's fault but not this one, so it is cleared here,
            // before the restart writes anything.
            SaveJournal::SetFaultForTesting(std::nullopt);
        }
        // The next start.
        {
            // Locking comes before the stores read their files, since it also clears what a killed
            // write left.
            DataFolder folder(dir_);
            ASSERT_FALSE(folder.Lock(SaveFiles::Names()).has_value());
        }
        User& user = NewStore();
        user.Init();
        CollectionManager c(PlayerCatalog::Current(), user, [] { return 1766400000; });
        c.Init();
        const bool claimed = c.GetUserCollection(ItemID::Danh_Xa_10)->isClaimed;
        // Either outcome is allowed, but the coins must agree with the claim flag.
        EXPECT_EQ(user.Item(ItemID::Gold), claimed ? before + 1000000 : before);
        // Pays if the claim was lost and is refused if it was kept, so both ways end at one
        // reward.
        c.ClaimReward(ItemID::Danh_Xa_10);
        EXPECT_EQ(user.Item(ItemID::Gold), before + 1000000);
    }
}

TEST_F(ShopStoresTest, TheTalentSpinStoreStartsAtZeroAndKeepsItsValues) {
    {
        // The block ends without an explicit save, so the second manager can know the values only
        // if they reached the file by themselves.
        SpinTalentManager t([] { return 1766400000; });
        t.Init();
        EXPECT_EQ(t.SpinCount(), 0);
        EXPECT_FALSE(t.SpinFree());
        t.SetSpinCount(3);
        t.SetSpinFree(true);
    }
    SpinTalentManager again;
    again.Init();
    EXPECT_EQ(again.SpinCount(), 3);
    EXPECT_TRUE(again.SpinFree());
}

}  // namespace
}  // namespace mf
