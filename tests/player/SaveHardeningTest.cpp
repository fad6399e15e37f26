// What a hostile or broken data folder does to the save path: values out of range, a formation
// that breaks the board's rules, things in place of a save file, links and folders in the way of
// the temporary file, a second copy of the game, and damage that cannot be set aside.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <limits>

#include "LogCapture.h"
#include "PeerFixtures.h"
#include "PlayerTestSupport.h"
#include "engine/DataFolder.h"
#include "player/SaveFiles.h"

namespace mf::test {
namespace {

using SaveHardeningTest = SaveFolderTest;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

UserData ReadBack(LogCapture& log) {
    auto r = DataPersistent::ReadData<UserData>(User::UserDataPath);
    EXPECT_TRUE(r.record.has_value()) << r.message;
    (void)log;
    return r.record.value_or(UserData());
}

TEST_F(SaveHardeningTest, EveryValueReadIsBroughtIntoItsRangeWithALogLine) {
    UserData d = UserDataNew();
    d.heroes[0].level = -5;
    d.heroes[1].level = kMax;  // above the cap of 5
    d.heroes[2].curMaxLevel = kMin;
    d.heroes[3].upStarCount = kMax;
    d.skills[1].currentLevel = -3;
    d.skills[2].currentLevel = kMax;
    d.items.Set(ItemID::PlayingLevel, kMax);
    d.items.Set(ItemID::playingLevelChallenge, -7);
    d.items.Set(ItemID::Gold, -100);
    d.items.Set(ItemID::day_of_year, 4000);
    d.sessionCount = kMax;
    d._spriteBossIndex = kMin;
    d.nextSkill = kMin;
    d.thuaSlotMeeleAds = -1;
    d._goldBuyMeele = -288;
    d.usingHero = static_cast<ItemID>(99999);
    d._usingSkill = ItemID::Danh_Gan_1;  // not a card skill
    d.completedTutID = {3, 99, -4, 6};
    d.winCountMap.Set(-1, 5);
    d.winCountMap.Set(2, -9);
    d.listWaitingUnits = {ItemID::Danh_Xa_2, static_cast<ItemID>(-12)};
    ASSERT_TRUE(DataPersistent::SaveData(User::UserDataPath, &d));

    LogCapture log;
    const UserData r = ReadBack(log);
    EXPECT_EQ(r.heroes[0].level, 1);
    EXPECT_EQ(r.heroes[1].level, 5);
    EXPECT_EQ(r.heroes[2].curMaxLevel, 5);
    EXPECT_EQ(r.heroes[3].upStarCount, 10);
    EXPECT_EQ(r.skills[1].currentLevel, 1);  // 0 then the hook's repair
    EXPECT_EQ(r.skills[2].currentLevel, UserSkill::MaxSkillLevel);
    EXPECT_EQ(r.items.GetOr(ItemID::PlayingLevel, 0), kMaxSavedLevel);
    EXPECT_EQ(r.items.GetOr(ItemID::playingLevelChallenge, 1), 0);
    EXPECT_EQ(r.items.GetOr(ItemID::Gold, 1), 0);
    EXPECT_EQ(r.items.GetOr(ItemID::day_of_year, 0), 366);
    EXPECT_EQ(r.sessionCount, kMaxSavedCount);
    EXPECT_EQ(r._spriteBossIndex, 0);
    EXPECT_EQ(r.nextSkill, 1);
    EXPECT_EQ(r.thuaSlotMeeleAds, 0);
    EXPECT_EQ(r._goldBuyMeele, UserData::BaseGold);
    EXPECT_EQ(r.usingHero, ItemType::defaultHero);
    EXPECT_EQ(r._usingSkill, ItemID::Skill_None);
    EXPECT_EQ(r.completedTutID, (std::vector<std::int32_t>{3, 6}));
    EXPECT_FALSE(r.winCountMap.ContainsKey(-1));
    EXPECT_EQ(r.winCountMap.GetOr(2, -1), 0);
    EXPECT_EQ(r.listWaitingUnits, std::vector<ItemID>{ItemID::Danh_Xa_2});
    // One line per value changed, each naming the file and the field.
    const auto problems = log.Problems();
    EXPECT_EQ(problems.size(), 23u);
    for (const auto& p : problems) EXPECT_NE(p.find(PathOf("UserDataPath")), std::string::npos);
    const auto lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("UserData.heroes[0].level: -5 is out of range; now 1") != std::string::npos;
    }));

    // A record in range reads back untouched and silently.
    const UserData good = UserDataFull();
    ASSERT_TRUE(DataPersistent::SaveData(User::UserDataPath, &good));
    LogCapture quiet;
    ReadBack(quiet);
    for (const auto& p : quiet.Problems()) ADD_FAILURE() << p;
}

TEST_F(SaveHardeningTest, TheOtherRecordsAreBroughtIntoRangeToo) {
    ScheduleTaskList tasks(2);
    tasks[0].id = static_cast<ScheduleID>(77);
    tasks[0].usedPeriodCount = -4;
    tasks[1].onlineSeconds = std::numeric_limits<double>::quiet_NaN();
    tasks[1].startTime = -1;
    ASSERT_TRUE(DataPersistent::SaveData("TimeSchedulePath", &tasks));
    DailyRewardPersistentData daily;
    daily.Day = -3;
    ASSERT_TRUE(DataPersistent::SaveData("DailyRewardPersistentDataPath", &daily));
    UserShopData shop = UserShopData::Create(PlayerCatalog::Current());
    shop.usingMap = ItemID::shop_map_4;  // no row in the map table
    shop.adsWatchToday = kMin;
    ASSERT_TRUE(DataPersistent::SaveData("ShopManagerPath", &shop));
    LogCapture log;
    const auto t = DataPersistent::ReadDataExist<ScheduleTaskList>("TimeSchedulePath");
    const auto dr =
        DataPersistent::ReadDataExist<DailyRewardPersistentData>("DailyRewardPersistentDataPath");
    const auto s = DataPersistent::ReadDataExist<UserShopData>("ShopManagerPath");
    ASSERT_TRUE(t && dr && s);
    EXPECT_EQ((*t)[0].id, ScheduleID::None);
    EXPECT_EQ((*t)[0].usedPeriodCount, 0);
    EXPECT_EQ((*t)[1].onlineSeconds, 0.0);
    EXPECT_EQ((*t)[1].startTime, 0);
    EXPECT_EQ(dr->Day, 0);
    EXPECT_EQ(s->usingMap, ItemID::None);
    EXPECT_EQ(s->adsWatchToday, 0);
    EXPECT_EQ(log.Problems().size(), 7u);
}

// Mend: the formation is checked when it is read. Two units saved on one cell left one of them
// off the board, and a unit saved on the enemy rows spawned as an enemy.
TEST_F(SaveHardeningTest, ASavedFormationKeepsOnlyUnitsOnFreeCellsOfThePlayersHalf) {
    UserData d = UserDataNew();
    d.doiHinh.quanIDs = {ItemID::Danh_Gan_1, ItemID::Danh_Gan_2, ItemID::Danh_Xa_1,
                         ItemID::Boss_meo_1, ItemID::Danh_Xa_3,  ItemID::Danh_Gan_5};
    d.doiHinh.quanSlots = {{1, 0}, {1, 0}, {2, 4}, {0, 0}, {-1, 2}};  // one cell short
    d.listWaitingUnits = {ItemID::Danh_Xa_7};
    ASSERT_TRUE(DataPersistent::SaveData(User::UserDataPath, &d));
    LogCapture log;
    const UserData r = ReadBack(log);
    EXPECT_EQ(r.doiHinh.quanIDs, std::vector<ItemID>{ItemID::Danh_Gan_1});
    EXPECT_EQ(r.doiHinh.quanSlots, std::vector<int2>{int2(1, 0)});
    // The unit whose cell was taken waits for a free one, after those already waiting.
    EXPECT_EQ(r.listWaitingUnits, (std::vector<ItemID>{ItemID::Danh_Xa_7, ItemID::Danh_Gan_2}));
    EXPECT_EQ(log.Problems().size(), 5u);  // unpaired, taken, enemy half, not a unit, off board
}

// Mend: something in place of a save that is no regular file, or a file far larger than any
// save (sparse, so it costs no disk), is refused before it is read, set aside, and the game
// starts fresh; a pipe used to hang the start for good.
TEST_F(SaveHardeningTest, SpecialFilesInPlaceOfTheSaveAreSetAsideUnread) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"sparse 4 GiB file",
         [](const std::string& p) {
             const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0644);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::ftruncate(fd, off_t{4} << 30), 0);
             ::close(fd);
         }},
        {"link to a device",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        c.make(PathOf("UserDataPath"));
        User& user = NewStore();
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        user.Init();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        ASSERT_EQ(log.Problems().size(), 1u);
        EXPECT_NE(log.Problems()[0].find("kept it as"), std::string::npos) << log.Problems()[0];
        EXPECT_EQ(user.Item(ItemID::Gold), 512);
        EXPECT_EQ(Files(), (std::vector<std::string>{"UserDataPath",
                                                     "UserDataPath.unreadable-20251222T104000Z"}));
    }
}

// Mend: when the unreadable file cannot be set aside (here every name it could take is held by
// a folder), the fresh record is not written over it: the session plays on, unsaved.
TEST_F(SaveHardeningTest, AnUnreadableSaveThatCannotBeSetAsideIsNeverOverwritten) {
    const std::vector<std::uint8_t> damaged = {0x00, 0x01, 0x02, 0x03, 0x04};
    WriteBytes(PathOf("UserDataPath"), damaged);
    const std::string aside = "UserDataPath.unreadable-20251222T104000Z";
    std::filesystem::create_directory(PathOf(aside));
    for (int n = 2; n < 100; ++n)
        std::filesystem::create_directory(PathOf(aside + "-" + std::to_string(n)));
    User& user = NewStore();
    LogCapture log;
    user.Init();
    EXPECT_TRUE(user.SavingBlocked());
    ASSERT_EQ(log.Problems().size(), 2u);
    EXPECT_NE(log.Problems()[0].find("cannot rename"), std::string::npos) << log.Problems()[0];
    EXPECT_NE(log.Problems()[1].find("not saving"), std::string::npos) << log.Problems()[1];
    EXPECT_EQ(user.Item(ItemID::Gold), 512);
    user.SetItem(ItemID::Gold, 900);
    EXPECT_FALSE(user.Save());
    EXPECT_EQ(ReadBytes(PathOf("UserDataPath")), damaged);
}

// Mend: the temporary file had a fixed name and was opened through links. A link named like it
// made the next save overwrite the link's target, a folder of that name blocked every save, and
// two writers shared one temporary file. Now it is fresh, exclusive and never followed; a link
// or a folder where the save itself should be is replaced or refused, never written through.
TEST_F(SaveHardeningTest, TheSavePathNeverWritesThroughALink) {
    const std::filesystem::path outside = dir_ / "outside";
    std::filesystem::create_directory(outside);
    const std::string victim = (outside / "victim").string();
    WriteBytes(victim, {'k', 'e', 'e', 'p'});
    std::filesystem::create_symlink(victim, PathOf("UserDataPath.tmp"));
    std::filesystem::create_directory(PathOf(".UserDataPath.tmp"));
    UserSpinTalent spin;
    spin.spinCount = 4;
    ASSERT_TRUE(DataPersistent::SaveData("UserDataPath", &spin));
    EXPECT_EQ(ReadBytes(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    // A link in place of the save is replaced by the file, its target untouched.
    std::filesystem::create_symlink(victim, PathOf("SpinTalentManagerPath"));
    ASSERT_TRUE(DataPersistent::SaveData("SpinTalentManagerPath", &spin));
    EXPECT_FALSE(std::filesystem::is_symlink(PathOf("SpinTalentManagerPath")));
    EXPECT_EQ(ReadBytes(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(DataPersistent::ReadDataExist<UserSpinTalent>("SpinTalentManagerPath")->spinCount, 4);
    // A folder in place of the save: the write fails and leaves no temporary file.
    std::filesystem::create_directory(PathOf("DailyRewardPersistentDataPath"));
    DailyRewardPersistentData daily;
    LogCapture log;
    EXPECT_FALSE(DataPersistent::SaveData("DailyRewardPersistentDataPath", &daily));
    for (const auto& name : Files())
        EXPECT_FALSE(name.find("Daily") != std::string::npos &&
                     name.find(".tmp") != std::string::npos)
            << name;
}

// A second copy of the game on the same folder is refused with a message; the lock goes with the
// process however it ends. Temporary files a killed write left behind go at the next start.
TEST_F(SaveHardeningTest, OneGameOwnsTheDataFolderAndClearsWhatAKilledWriteLeft) {
    WriteBytes(PathOf(".prefs.json.tmp-abcdefghijkl"), {'x'});
    WriteBytes(PathOf("UserDataPath.tmp"), {'y'});
    WriteBytes(PathOf("UserDataPath"), {'z'});
    DataFolder first(dir_);
    ASSERT_FALSE(first.Lock(SaveFiles::Names()).has_value());
    EXPECT_EQ(Files(), (std::vector<std::string>{".lock", "UserDataPath"}));
    // Another process: the lock is per open file, so a child shows what a second game sees.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        DataFolder second(dir_);
        const auto error = second.Lock(SaveFiles::Names());
        const std::string msg = error.value_or("");
        (void)!::write(fds[1], msg.data(), msg.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    char buf[512] = {};
    const ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_GT(n, 0);
    EXPECT_NE(std::string(buf).find("another copy of MergeFront is already running"),
              std::string::npos)
        << buf;
}

}  // namespace
}  // namespace mf::test
