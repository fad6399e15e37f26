/*
 * Checks the player store from first start to failed writes, looking separately at the record in
 * memory, the events raised, the analytics calls and the file on disk. A store is made with
 * NewStore, which can take default counter values, and Init then loads the save or creates one.
 * Setters change memory and raise events at once, while the file follows only when Save is called,
 * so tests read it back through a fresh decode. Log captures and fault settings begin after the
 * steps that must stay out of the count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "LogCapture.h"
#include "PeerFixtures.h"
#include "PlayerTestSupport.h"

namespace mf::test {
namespace {

// Builds on the save folder fixture and adds two views of the save that do not pass through the
// store: the decoded file and the number of successful writes in the log.
class UserTest : public SaveFolderTest {
protected:
    // The record in the save file now.
    UserData OnDisk() {
        // Decoding again on each call shows what a restart would see, including the repairs made
        // on reading. An unreadable file fails the test but yields a default record, so the
        // remaining checks still run.
        auto r = DataPersistent::ReadData<UserData>(User::UserDataPath);
        EXPECT_TRUE(r.record.has_value()) << r.message;
        return r.record.value_or(UserData());
    }
    // A write counts only if its line also ends in "success!", so failed and skipped saves add
    // nothing. The capture must exist before the first save to be counted.
    int SavesIn(const LogCapture& log) {
        int n = 0;
        for (const auto& l : log.Lines())
            if (l.find("Saving ") != std::string::npos && l.ends_with("success!")) ++n;
        return n;
    }
};

TEST_F(UserTest, ANewPlayerGetsTheStartingRecord) {
    int goldEvents = 0;
    // Registered before Init because the event is raised while the store starts; a listener added
    // afterwards would leave the count at 0.
    GameEvent::OnItemChanged.AddListener(this, [&](ItemID id, int v) {
        if (id == ItemID::Gold && v == 512) ++goldEvents;
    });
    User& user = NewStore({{ItemID::Gold, 100}, {ItemID::Music, 1}, {ItemID::Sound, 1}});
    user.Init();
    const UserData& d = *user.userData;
    EXPECT_EQ(user.Item(ItemID::Gold), 512);  // the Gold default has no effect
    EXPECT_EQ(user.Item(ItemID::Music), 1);
    EXPECT_EQ(user.Item(ItemID::Lose), 0);
    ASSERT_EQ(d.heroes.size(), 20u);
    EXPECT_EQ(d.heroIDs.front(), ItemID::Danh_Gan_1);
    EXPECT_EQ(d.heroIDs[10], ItemID::Danh_Xa_1);
    for (const UserHero& h : d.heroes) {
        // Only the first melee and the first ranged hero start unlocked. The melee heroes begin at
        // index 0 and the ranged ones at index 10.
        EXPECT_EQ(h.unlocked, h.id == ItemID::Danh_Gan_1 || h.id == ItemID::Danh_Xa_1) << h.id;
        EXPECT_EQ(h.level, 1);
        EXPECT_EQ(h.curMaxLevel, 5);
        EXPECT_EQ(h.enemyLevelUpCount, 1);
    }
    ASSERT_EQ(d.skills.size(), 5u);
    EXPECT_EQ(d.skills[1].id, ItemID::CAB);
    EXPECT_EQ(d.skills[1].goldUpgrade, 1000);
    EXPECT_EQ(d.skills[4].goldUpgrade, 4000);
    EXPECT_EQ(d.usingHero, ItemID::Danh_Gan_1);
    EXPECT_EQ(d._usingSkill, ItemID::Skill_None);
    // Starts one below zero so that the first CountSession call brings it to 0.
    EXPECT_EQ(d.sessionCount, -1);
    EXPECT_EQ(d._goldBuyMeele, 288);
    EXPECT_EQ(d.nextSkill, 1);
    // The two formation lists run in parallel: Danh_Xa_1 stands at (4, 0) and Danh_Gan_1 at (2,
    // 0). An addition or removal must touch both at the same index.
    EXPECT_EQ(d.doiHinh.quanIDs, (std::vector<ItemID>{ItemID::Danh_Xa_1, ItemID::Danh_Gan_1}));
    EXPECT_EQ(d.doiHinh.quanSlots, (std::vector<int2>{{4, 0}, {2, 0}}));
    EXPECT_EQ(goldEvents, 1);
    // The starting 512 coins are a gift of the new record and must not show up in analytics as
    // earned.
    EXPECT_TRUE(analytics_.calls.empty());
    EXPECT_EQ(OnDisk().items.GetOr(ItemID::Gold, 0), 512);
    EXPECT_EQ(Files(), std::vector<std::string>{"UserDataPath"});
}

TEST_F(UserTest, ARestartReadsTheRecordAndDefaultsAddedLaterReachIt) {
    NewStore({{ItemID::Music, 1}}).Init();
    User::Instance().SetItem(ItemID::Music, 0);
    User::Instance().SetItem(ItemID::Gold, 900);
    // The setters above touch only memory, so the record must be saved before a second store can
    // read it.
    User::Instance().Save();
    // A second store over the same folder stands for a restart. Defaults fill only counters the
    // record lacks: Music is saved as 0 and stays 0, while cheatAds is absent and becomes 7.
    User& again = NewStore({{ItemID::Music, 1}, {ItemID::cheatAds, 7}});
    again.Init();
    EXPECT_EQ(again.Item(ItemID::Gold), 900);
    EXPECT_EQ(again.Item(ItemID::Music), 0);  // never raised or lowered by a default
    EXPECT_EQ(again.Item(ItemID::cheatAds), 7);
}

TEST_F(UserTest, CoinChangesAtAPlacementAreReportedAsOneChangeEach) {
    User& user = NewStore();
    user.Init();
    struct Case {
        ItemID id;
        int value;
        AdLocation at;
        std::vector<std::string> calls;
    };
    // The rows share one store and depend on their order, as each amount is the difference from
    // the balance before it: 512 to 700 earns 188, 700 to 700 is a spend of 0, and 700 to 400
    // spends 300. Coins set at None are not reported, but PlayingLevel is reported even there.
    const std::vector<Case> cases = {
        {ItemID::Gold,
         700,
         AdLocation::Spin,
         {"earn Gold 188 Spin", "property total_earn 188 Spin"}},
        {ItemID::Gold, 700, AdLocation::Spin, {"spend Gold 0 Spin", "property total_spent 0 Spin"}},
        {ItemID::Gold,
         400,
         AdLocation::GoldUpLevelHero,
         {"spend Gold 300 GoldUpLevelHero", "property total_spent 300 GoldUpLevelHero"}},
        {ItemID::Gold, 5000, AdLocation::None, {}},
        {ItemID::Win, 3, AdLocation::Spin, {}},
        {ItemID::PlayingLevel, 4, AdLocation::None, {"property level_reach 4 None"}},
        {ItemID::days_playing, 2, AdLocation::MayBay, {"property days_playing 2 MayBay"}},
    };
    for (const Case& c : cases) {
        analytics_.calls.clear();
        user.SetItem(c.id, c.value, c.at);
        EXPECT_EQ(analytics_.calls, c.calls) << c.id << " " << c.value;
        EXPECT_EQ(user.Item(c.id), c.value);
    }
    // A counter set for the first time counts the whole value as earned.
    user.userData->items.Remove(ItemID::Gold);
    // The table left 5000 coins, so without the removal this change to 250 would be a spend of
    // 4750.
    analytics_.calls.clear();
    user.SetItem(ItemID::Gold, 250, AdLocation::ConQua);
    EXPECT_EQ(analytics_.calls[0], "earn Gold 250 ConQua");
}

// One action, one write: the setters change the record and raise their events; the action's
// Save writes the whole record once, and a Save with nothing changed writes nothing.
TEST_F(UserTest, AnActionsChangesReachTheFileTogetherInOneSave) {
    User& user = NewStore();
    user.Init();
    int seenOnDisk = -1;
    GameEvent::OnItemChanged.AddListener(this, [&](ItemID id, int) {
        // Reading the file from inside the event shows what was on disk at that moment, which the
        // checks after the action could no longer tell.
        if (id == ItemID::Gold) seenOnDisk = OnDisk().items.GetOr(ItemID::Gold, 0);
    });
    LogCapture log;
    // Init has already written the new record, so only the difference from this point belongs to
    // the action.
    const std::uint64_t before = user.SavesWritten();
    // One purchase in three changes: 288 coins are paid, leaving 224, the price rises by 128 to
    // 416, and the unit joins the two already in the formation.
    user.SetItem(ItemID::Gold, 512 - 288);
    user.SetGoldBuyMeele(288 + 128);
    user.AddContentDoiHinh(ItemID::Danh_Gan_1, int2(1, 0));
    EXPECT_EQ(seenOnDisk, 512);  // the event comes first; nothing half-done was written
    EXPECT_EQ(SavesIn(log), 0);
    EXPECT_TRUE(user.HasUnsavedChanges());
    EXPECT_TRUE(user.Save());
    EXPECT_TRUE(user.Save());  // nothing changed since: no write
    EXPECT_EQ(SavesIn(log), 1);
    EXPECT_EQ(user.SavesWritten() - before, 1u);
    const UserData disk = OnDisk();
    EXPECT_EQ(disk.items.GetOr(ItemID::Gold, 0), 224);
    EXPECT_EQ(disk._goldBuyMeele, 416);
    EXPECT_EQ(disk.doiHinh.quanIDs.size(), 3u);
}

TEST_F(UserTest, WinRateCountsResultsStreaksMapsAndLevels) {
    User& user = NewStore();
    user.Init();
    user.SetMap(2);
    user.WinRate(true);
    user.WinRate(true);
    EXPECT_EQ(user.Item(ItemID::Win), 2);
    EXPECT_EQ(user.Item(ItemID::WinStreak), 2);
    EXPECT_EQ(user.GetWinMap(2), 2);
    // A map without a win reads as 0.
    EXPECT_EQ(user.GetWinMap(0), 0);
    // A loss ends the streak at once, however long it was.
    user.WinRate(false);
    EXPECT_EQ(user.Item(ItemID::Lose), 1);
    EXPECT_EQ(user.Item(ItemID::WinStreak), 0);
    EXPECT_EQ(user.Item(ItemID::PlayingLevel), 3);
    user.Save();
    EXPECT_EQ(OnDisk().winCountMap.GetOr(2, 0), 2);
}

TEST_F(UserTest, CountersStopAtTheEndsOfTheSavedRangeInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    User& user = NewStore();
    user.Init();
    // A long career: the coins pass what the save's 32-bit counter holds.
    user.SetItem(ItemID::Gold, kMax - 10);
    // The amount alone is beyond 32 bits, so the sum has to be formed in 64 bits and then limited:
    // 2147483637 + 4000000000 becomes 2147483647.
    user.AddItem(ItemID::Gold, 4'000'000'000LL, AdLocation::Spin);
    EXPECT_EQ(user.Item(ItemID::Gold), kMax);
    user.Save();
    EXPECT_EQ(OnDisk().items.GetOr(ItemID::Gold, 0), kMax);
    user.AddItem(ItemID::Gold, -100);
    EXPECT_EQ(user.Item(ItemID::Gold), kMax - 100);
    // The lower end is the 32-bit minimum, not zero, so AddItem does not keep a balance from going
    // negative. Callers that spend must check the funds themselves.
    user.AddItem(ItemID::Gold, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(user.Item(ItemID::Gold), std::numeric_limits<std::int32_t>::min());

    // Every counter a match or a start adds to.
    for (ItemID id : {ItemID::Win, ItemID::WinStreak, ItemID::Lose, ItemID::PlayingLevel})
        user.SetItem(id, kMax);
    user.SetWinMap(user.Map(), kMax);
    user.SetSessionCount(kMax);
    user.WinRate(true);
    user.WinRate(false);
    user.CountSession();
    // WinStreak is left out because the loss above has reset it to 0.
    for (ItemID id : {ItemID::Win, ItemID::Lose, ItemID::PlayingLevel})
        EXPECT_EQ(user.Item(id), kMax) << id;
    EXPECT_EQ(user.GetWinMap(user.Map()), kMax);
    EXPECT_EQ(user.SessionCount(), kMax);
    user.Save();
    // The file holds the stuck values; reading it back brings them into the saved ranges.
    EXPECT_EQ(OnDisk().sessionCount, kMaxSavedCount);
    EXPECT_EQ(OnDisk().items.GetOr(ItemID::PlayingLevel, 0), kMaxSavedLevel);
}

TEST_F(UserTest, SettingsStoreOneOrZeroAndReachTheirServices) {
    User& user = NewStore();
    float music = -1, sound = -1;
    int vibrations = 0;
    // Works on a copy of the current services, so replacing three callbacks keeps the others as
    // the fixture set them. The start values of -1 differ from both 0 and 1, which exposes a
    // callback that was not called.
    UserServices s = user.services();
    s.setMusicVolume = [&](float v) { music = v; };
    s.setSoundVolume = [&](float v) { sound = v; };
    s.initVibration = [&] { ++vibrations; };
    user.SetServices(s);
    user.Init();
    user.SetEnableMusic(false);
    user.SetEnableSound(true);
    user.SetEnableVibrate(true);
    EXPECT_FALSE(user.EnableMusic());
    EXPECT_EQ(music, 0.0f);
    EXPECT_TRUE(user.EnableSound());
    EXPECT_EQ(sound, 1.0f);
    EXPECT_EQ(user.Item(ItemID::Vibrate), 1);
    EXPECT_EQ(vibrations, 1);
    user.SetItem(ItemID::Music, 2);
    EXPECT_FALSE(user.EnableMusic());  // on means exactly 1
}

TEST_F(UserTest, ChoicesRaiseEventsOnlyWhenTheyChange) {
    User& user = NewStore();
    user.Init();
    std::vector<ItemID> heroes, skills;
    GameEvent::OnChangeUsingHero.AddListener(this, [&](ItemID id) { heroes.push_back(id); });
    GameEvent::OnchangeUsingSkill.AddListener(this, [&](ItemID id) { skills.push_back(id); });
    LogCapture log;
    // Choosing the current value again must neither raise an event nor mark the record as changed,
    // or the next Save would write the file for nothing.
    user.SetUsingHero(ItemID::Danh_Gan_1);  // the current one
    user.SetUsingSkill(ItemID::Skill_None);
    EXPECT_EQ(SavesIn(log), 0);
    EXPECT_FALSE(user.HasUnsavedChanges());
    // The setter accepts a ranged hero and its event carries that id; falling back to an owned
    // melee hero happens when UsingHero is read.
    user.SetUsingHero(ItemID::Danh_Xa_2);
    user.SetUsingSkill(ItemID::ICE);
    EXPECT_EQ(heroes, std::vector<ItemID>{ItemID::Danh_Xa_2});
    EXPECT_EQ(skills, std::vector<ItemID>{ItemID::ICE});
    user.Save();
    EXPECT_EQ(SavesIn(log), 1);
    EXPECT_EQ(OnDisk()._usingSkill, ItemID::ICE);

    for (int bad : {0, -4}) {
        user.SetNextSkill(bad);
        EXPECT_EQ(user.NextSkill(), 1);
    }
    user.SetNextSkill(2);
    EXPECT_EQ(user.NextSkill(), 2);
}

TEST_F(UserTest, FormationTutorialAndWaitingUnits) {
    User& user = NewStore();
    user.Init();
    int changed = 0;
    GameEvent::OnDoiHinhChanged.AddListener(this, [&] { ++changed; });
    user.AddContentDoiHinh(ItemID::Danh_Gan_4, int2(1, 2));
    user.Save();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(OnDisk().doiHinh.quanIDs.back(), ItemID::Danh_Gan_4);
    EXPECT_EQ(OnDisk().doiHinh.quanSlots.back(), int2(1, 2));

    // Started after the formation was saved, so that the tutorial message is the first captured
    // line.
    LogCapture log;
    user.SetCompletedTutID(TutID::MergeLine);
    user.SetCompletedTutID(TutID::MergeLine);
    user.Save();
    EXPECT_TRUE(user.IsCompletedTutID(TutID::MergeLine));
    EXPECT_FALSE(user.IsCompletedTutID(TutID::Level1));
    // Completing a tutorial twice stores it twice, as the list does not drop duplicates. The file
    // holds the enum's number, 7 for MergeLine, so renumbering would change the meaning of
    // existing saves.
    EXPECT_EQ(OnDisk().completedTutID, (std::vector<std::int32_t>{7, 7}));
    EXPECT_EQ(log.Lines()[0], "info +++++++++++ Complete Tut MergeLine");

    user.AddWaitingUnit(ItemID::Danh_Xa_3);
    user.AddWaitingUnit(ItemID::Danh_Gan_2);
    user.AddWaitingUnit(ItemID::Danh_Xa_3);
    // Removes only the first match: Xa_3, Gan_2, Xa_3 becomes Gan_2, Xa_3, so duplicates stand for
    // separate waiting units.
    user.RemoveWaitingUnit(ItemID::Danh_Xa_3);
    user.RemoveWaitingUnit(ItemID::Danh_Gan_9);  // absent: nothing
    user.Save();
    EXPECT_EQ(OnDisk().listWaitingUnits,
              (std::vector<ItemID>{ItemID::Danh_Gan_2, ItemID::Danh_Xa_3}));
}

TEST_F(UserTest, SessionsAndPlayingDays) {
    User& user = NewStore();
    user.Init();
    user.CountSession();
    EXPECT_EQ(user.SessionCount(), 0);
    struct Step {
        int today, dayOfYear, daysPlaying;
    };
    // First start; the same day; a new day; the same day of the year in a later year.
    for (Step s : {Step{40, 40, 0}, Step{40, 40, 0}, Step{41, 41, 1}, Step{365, 365, 2},
                   Step{365, 365, 2}}) {
        // A day counts when its number differs from the stored one. The first start only stores
        // 40; 41 then adds one, and the jump to 365 also adds just one, since days played are
        // counted, not days elapsed.
        user.CountPlayingDays(s.today);
        EXPECT_EQ(user.Item(ItemID::day_of_year), s.dayOfYear);
        EXPECT_EQ(user.Item(ItemID::days_playing), s.daysPlaying);
    }
    user.Save();
    EXPECT_EQ(OnDisk().items.GetOr(ItemID::days_playing, -1), 2);
}

TEST_F(UserTest, ReadingAnOlderFileAddsTheMissingHeroesAndSkills) {
    UserData old = UserDataNew();
    old.heroes.erase(old.heroes.begin() + 3);            // Danh_Gan_4 missing
    old.heroes.push_back(UserHero(ItemID::Boss_meo_1));  // left the catalogue: stays
    old.skills.erase(old.skills.begin() + 2);            // ICE missing
    // Erasing index 2 did not move index 1, so this is still CAB, whose base price is 1000.
    old.skills[1].currentLevel = 0;                      // repaired to 1
    old.skills[1].goldUpgrade = 0;                       // repaired to the base price
    old.heroIDs.resize(3);                               // never touched
    ASSERT_TRUE(DataPersistent::SaveData(User::UserDataPath, &old));
    User& user = NewStore();
    user.Init();
    ASSERT_NE(user.GetHero(ItemID::Danh_Gan_4), nullptr);
    // The missing hero goes to the end, not back to index 3, so a hero's position says nothing
    // about its id; look it up with GetHero.
    EXPECT_EQ(user.userData->heroes.back().id, ItemID::Danh_Gan_4);  // appended
    EXPECT_NE(user.GetHero(ItemID::Boss_meo_1), nullptr);
    ASSERT_NE(user.GetSkill(ItemID::ICE), nullptr);
    EXPECT_EQ(user.userData->skills.back().id, ItemID::ICE);
    EXPECT_EQ(user.GetSkill(ItemID::CAB)->currentLevel, 1);
    EXPECT_EQ(user.GetSkill(ItemID::CAB)->goldUpgrade, 1000);
    // heroIDs is not brought in line with heroes, so the two lists can differ in length and must
    // not be indexed together.
    EXPECT_EQ(user.userData->heroIDs.size(), 3u);
}

// Mend: a file that cannot be read is kept aside under a name that says so and when, before the
// fresh record is saved; one log line tells it. Written as stated, the fresh record would
// overwrite the file and its progress would be gone.
TEST_F(UserTest, AnUnreadableSaveIsKeptAsideAndAFreshRecordStarts) {
    const auto good = RecordCodec::Encode(UserDataFull());
    std::vector<std::uint8_t> damaged = good;
    damaged[0x16] = 0x7f;  // the library name's length: every record after it is misread
    // Proves that the changed byte really makes decoding fail; otherwise the "damaged" case would
    // test a readable file.
    ASSERT_ANY_THROW(RecordCodec::Decode<UserData>(damaged));
    std::vector<std::uint8_t> random(500);
    std::uint32_t x = 12345;
    // A fixed seed and unsigned wraparound give the same bytes on every run, so a failure can be
    // repeated.
    for (auto& b : random) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 16);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"damaged", damaged},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + 700)},
        {"empty", {}},
        {"foreign", ReadBytes(std::string(MF_TEST_DATA) + "/player/foreign_dictionary.bin")},
        {"another record", RecordCodec::Encode(UserSpinTalent())},
        {"random", random},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case produces the same kept-aside name, so the folder is emptied first; a file left
        // by the previous case could otherwise satisfy the checks.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        WriteBytes(PathOf("UserDataPath"), c.bytes);
        User& user = NewStore();
        LogCapture log;
        user.Init();
        // Stops the test here if nothing was logged, because the next check reads the first entry.
        ASSERT_EQ(log.Problems().size(), 1u);
        EXPECT_NE(log.Problems()[0].find("UserDataPath.unreadable-20251222T104000Z"),
                  std::string::npos)
            << log.Problems()[0];
        EXPECT_EQ(user.Item(ItemID::Gold), 512);
        EXPECT_EQ(Files(), (std::vector<std::string>{"UserDataPath",
                                                     "UserDataPath.unreadable-20251222T104000Z"}));
        // The kept file must match the original byte for byte, so its progress could still be
        // recovered.
        EXPECT_EQ(ReadBytes(PathOf("UserDataPath.unreadable-20251222T104000Z")), c.bytes);
        EXPECT_EQ(OnDisk().items.GetOr(ItemID::Gold, 0), 512);
    }
}

TEST_F(UserTest, AMissingSaveStartsAFreshRecordWithoutKeepingAnything) {
    User& user = NewStore();
    LogCapture log;
    user.Init();
    // A first start is normal, unlike an unreadable file, so it must not be logged as a problem.
    EXPECT_TRUE(log.Problems().empty());
    EXPECT_EQ(Files(), std::vector<std::string>{"UserDataPath"});
}

// Mend: a failed write is logged and the operation still completes with its events; the next
// change writes the whole record, so nothing is lost. Written as stated, the event would not be
// raised and the screens would show stale coins.
TEST_F(UserTest, AFailedWriteDoesNotStopTheOperationAndTheNextChangeWritesAll) {
    User& user = NewStore();
    user.Init();
    int events = 0;
    GameEvent::OnItemChanged.AddListener(this,
                                         [&](ItemID id, int) { events += id == ItemID::Gold; });
    // Set only after Init, which needs a working write to leave the good file that is checked
    // later. The fault stays in force until it is cleared, so both Saves below fail.
    AtomicFile::SetFaultForTesting(AtomicFile::Fault{10, AtomicFile::FaultMode::Fail});
    LogCapture log;
    user.SetItem(ItemID::Gold, 100, AdLocation::BuyMeele);
    EXPECT_FALSE(user.Save());
    user.AddContentDoiHinh(ItemID::Danh_Gan_1, int2(0, 1));
    EXPECT_FALSE(user.Save());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(user.Item(ItemID::Gold), 100);
    EXPECT_TRUE(user.LastSaveFailed());
    // One problem is logged for each failed Save.
    EXPECT_EQ(log.Problems().size(), 2u);
    EXPECT_EQ(OnDisk().items.GetOr(ItemID::Gold, 0), 512);  // the previous file is intact
    AtomicFile::SetFaultForTesting(std::nullopt);
    // A failed write leaves the record marked as unsaved, so this Save writes although nothing
    // changed since, and it carries both the coins and the added unit.
    EXPECT_TRUE(user.Save());  // the failed write is retried without a new change
    EXPECT_FALSE(user.LastSaveFailed());
    const UserData disk = OnDisk();
    EXPECT_EQ(disk.items.GetOr(ItemID::Gold, 0), 100);
    EXPECT_EQ(disk.doiHinh.quanIDs.size(), 3u);
}

TEST_F(UserTest, ClearDeletesTheFileButKeepsTheRecord) {
    User& user = NewStore();
    user.Init();
    // Only the file goes; the running store keeps its values, while a new store over this folder
    // would find no save and start a fresh record.
    user.Clear();
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(user.Item(ItemID::Gold), 512);
}

}  // namespace
}  // namespace mf::test
