/*
 * Saves and reads player records as real files, then checks both the record that comes back and
 * the log lines written on the way. Most tests bring a file into some state (absent, of another
 * class, cut short, a folder, stray bytes) and read it under its key. Two tests use the fault hook
 * of AtomicFile to stop a save at a chosen byte, one inside this process and one in a forked
 * child. That hook is state of the whole process, so the first of them clears it after every save.
 * A LogCapture counts only what is logged while it lives, so where it is created matters.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LogCapture.h"
#include "PeerFixtures.h"
#include "PlayerTestSupport.h"

namespace mf::test {
namespace {

using DataPersistentTest = SaveFolderTest;

TEST_F(DataPersistentTest, MissingFileYieldsNothingWithOneLogLine) {
    LogCapture log;
    EXPECT_FALSE(
        DataPersistent::ReadDataExist<UserSpinTalent>("SpinTalentManagerPath").has_value());
    ASSERT_EQ(log.Problems().size(), 1u);
    // The line must name the key, so that a reader of the log can tell which save was absent.
    EXPECT_NE(log.Problems()[0].find("SpinTalentManagerPath"), std::string::npos);
}

TEST_F(DataPersistentTest, ARecordOfAnotherClassYieldsNothingWithoutALogLine) {
    UserSpinTalent spin;
    spin.spinCount = 3;
    ASSERT_TRUE(DataPersistent::SaveData("SpinTalentManagerPath", &spin));
    LogCapture log;
    EXPECT_FALSE(DataPersistent::ReadDataExist<UserShopData>("SpinTalentManagerPath").has_value());
    EXPECT_TRUE(log.Problems().empty());
    // Reading the same file as its own class afterwards shows that the mismatch neither changed
    // nor removed it.
    const auto back = DataPersistent::ReadDataExist<UserSpinTalent>("SpinTalentManagerPath");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->spinCount, 3);
}

TEST_F(DataPersistentTest, SavingNothingLeavesTheFileAndLogsNothing) {
    DailyRewardPersistentData d;
    d.Day = 5;
    ASSERT_TRUE(DataPersistent::SaveData("DailyRewardPersistentDataPath", &d));
    const auto before = ReadBytes(PathOf("DailyRewardPersistentDataPath"));
    // Created after the first save, because a successful save logs a line of its own and the test
    // expects none at all.
    LogCapture log;
    // The record type is spelled out because nullptr gives the template nothing to deduce it from.
    // Having nothing to save counts as success, and the bytes on disk must stay as they were.
    EXPECT_TRUE(DataPersistent::SaveData<DailyRewardPersistentData>("DailyRewardPersistentDataPath",
                                                                    nullptr));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ReadBytes(PathOf("DailyRewardPersistentDataPath")), before);
}

TEST_F(DataPersistentTest, SaveLogsSuccessAndClearDeletesSilently) {
    UserSpinTalent spin;
    LogCapture log;
    ASSERT_TRUE(DataPersistent::SaveData("SpinTalentManagerPath", &spin));
    ASSERT_EQ(log.Lines().size(), 1u);
    // The leading "info" comes from the pattern that LogCapture sets, which puts the level before
    // the message.
    EXPECT_EQ(log.Lines()[0], "info Saving " + PathOf("SpinTalentManagerPath") + " success!");
    DataPersistent::ClearData("SpinTalentManagerPath");
    // The second call finds no file to delete, and that must not be logged as a problem either.
    DataPersistent::ClearData("SpinTalentManagerPath");
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(log.Problems().size(), 0u);
}

TEST_F(DataPersistentTest, TheHooksAddTableRowsTheFileLacks) {
    UserShopData shop;
    shop.listMapItems.emplace_back(ItemID::mapBG_2);
    shop.listMapItems.emplace_back(ItemID::mapBG_Noel);  // a map that left the table stays
    shop.listMapItems[0].isUnlock = true;
    ASSERT_TRUE(DataPersistent::SaveData("ShopManagerPath", &shop));
    const auto back = DataPersistent::ReadDataExist<UserShopData>("ShopManagerPath");
    ASSERT_TRUE(back.has_value());
    // The two saved rows keep their places and the table rows they lack follow: 2 + 5 = 7, so the
    // last index is 6. Only mapBG_2 is in both, and it must not appear twice.
    ASSERT_EQ(back->listMapItems.size(), 7u);
    EXPECT_EQ(back->listMapItems[0].mapID, ItemID::mapBG_2);
    EXPECT_TRUE(back->listMapItems[0].isUnlock);
    EXPECT_EQ(back->listMapItems[1].mapID, ItemID::mapBG_Noel);
    EXPECT_EQ(back->listMapItems[2].mapID, ItemID::mapBG_1);
    EXPECT_FALSE(back->listMapItems[2].isUnlock);
    EXPECT_EQ(back->listMapItems[6].mapID, ItemID::shop_map_3);

    CollectionData c;
    c.userCollections.emplace_back(ItemID::Danh_Xa_5);
    c.userCollections[0].isClaimed = true;
    ASSERT_TRUE(DataPersistent::SaveData("CollectionManagerPath", &c));
    const auto cb = DataPersistent::ReadDataExist<CollectionData>("CollectionManagerPath");
    ASSERT_TRUE(cb.has_value());
    // One saved row and seven added ones. The saved row keeps its claimed flag, and the additions
    // start at index 1.
    ASSERT_EQ(cb->userCollections.size(), 8u);
    EXPECT_TRUE(cb->userCollections[0].isClaimed);
    EXPECT_EQ(cb->userCollections[1].id, ItemID::Danh_Gan_3);
}

// A save interrupted at any byte, whether the write fails (full disk) or the process stops
// there, leaves the previous save loadable and unchanged.
TEST_F(DataPersistentTest, ASaveInterruptedAtAnyByteLeavesThePreviousSave) {
    const UserData before = UserDataNew();
    UserData after = UserDataFull();
    ASSERT_TRUE(DataPersistent::SaveData("UserDataPath", &before));
    const auto size = RecordCodec::Encode(after).size();
    for (auto mode : {AtomicFile::FaultMode::Fail, AtomicFile::FaultMode::Abandon}) {
        // Tries each of the first 64 bytes, then every 97th to keep the test short: 62, 63, 64,
        // 161, 258 and so on.
        for (std::size_t n = 0; n < size; n += (n < 64 ? 1 : 97)) {
            AtomicFile::SetFaultForTesting(AtomicFile::Fault{n, mode});
            LogCapture log;
            EXPECT_FALSE(DataPersistent::SaveData("UserDataPath", &after));
            EXPECT_EQ(log.Problems().size(), 1u);
            // Cleared before the ASSERTs below, which leave the test when they fail, so that the
            // fault cannot reach a later save.
            AtomicFile::SetFaultForTesting(std::nullopt);
            auto back = DataPersistent::ReadData<UserData>("UserDataPath");
            ASSERT_TRUE(back.record.has_value()) << "cut at " << n << ": " << back.message;
            UserData want = before;
            // Reading runs this hook on the record, so the expected value must go through it too;
            // a plain copy of before could differ by the rows the hook adds.
            want.OnDeserialized(PlayerCatalog::Current());
            ASSERT_TRUE(*back.record == want) << "cut at " << n;
        }
    }
    // A later save goes through, over a temporary file left behind.
    ASSERT_TRUE(DataPersistent::SaveData("UserDataPath", &after));
    auto back = DataPersistent::ReadData<UserData>("UserDataPath");
    ASSERT_TRUE(back.record.has_value());
    // 41 is the count in UserDataFull, so this is the new record and not the old one.
    EXPECT_EQ(back.record->sessionCount, 41);
}

TEST_F(DataPersistentTest, AProcessKilledPartWayThroughASaveLeavesThePreviousSave) {
    const UserData before = UserDataNew();
    const UserData after = UserDataFull();
    ASSERT_TRUE(DataPersistent::SaveData("UserDataPath", &before));
    const auto size = RecordCodec::Encode(after).size();
    // The length is taken from the encoded record, so the cuts fall at its start, near its middle
    // and at its last byte.
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, size / 2, size - 1}) {
        // The child has its own copy of memory but shares the disk: the fault set there does not
        // touch the parent, while the files it leaves behind are what the parent reads.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicFile::SetFaultForTesting(AtomicFile::Fault{n, AtomicFile::FaultMode::Kill});
            DataPersistent::SaveData("UserDataPath", &after);
            ::_exit(0);  // not reached
        }
        // The parent waits for the child to end before it reads, so the read cannot run alongside
        // the save.
        int status = 0;
        ::waitpid(child, &status, 0);
        // If the fault did not fire, the child would exit normally, and the test must fail here
        // instead of passing without an interrupted save.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed mid-save";
        auto back = DataPersistent::ReadData<UserData>("UserDataPath");
        ASSERT_TRUE(back.record.has_value()) << back.message;
        // UserDataNew leaves the count at its default of -1, against 41 in the record the child
        // was saving.
        EXPECT_EQ(back.record->sessionCount, -1) << "cut at " << n;
    }
}

// A folder standing where the save file should be is an unreadable save, not a crash (the
// stream library throws on reading a folder).
TEST_F(DataPersistentTest, AFolderInPlaceOfTheFileIsUnreadable) {
    std::filesystem::create_directories(PathOf("UserDataPath"));
    LogCapture log;
    EXPECT_FALSE(DataPersistent::ReadDataExist<UserData>("UserDataPath").has_value());
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_NE(log.Problems()[0].find("is not a file"), std::string::npos) << log.Problems()[0];
    // ReadDataExist gives only a record or nothing; ReadData also tells why, through its status.
    EXPECT_EQ(DataPersistent::ReadData<UserData>("UserDataPath").status, ReadStatus::Unreadable);
}

// Every store reads through ReadOrSetAside: an unreadable file is renamed aside before the fresh
// record can replace it, and a second one kept in the same second does not replace the first.
TEST_F(DataPersistentTest, UnreadableFilesAreSetAsideUnderNamesOfTheirOwn) {
    const std::int64_t now = 1766400000;  // 2025-12-22T10:40:00Z
    // The name is the key, a marker and the given time in compact form. Both rounds pass the same
    // time, which forces the clash of names.
    const std::string kept = "ShopManagerPath.unreadable-20251222T104000Z";
    // The byte tells the two files apart: {0, 1} must end under the plain name and {0, 2} under
    // the one with "-2".
    for (std::uint8_t b : {std::uint8_t{1}, std::uint8_t{2}}) {
        WriteBytes(PathOf("ShopManagerPath"), {0, b});
        LogCapture log;
        EXPECT_FALSE(DataPersistent::ReadOrSetAside<UserShopData>("ShopManagerPath", now));
        ASSERT_EQ(log.Problems().size(), 1u);
        EXPECT_NE(log.Problems()[0].find(b == 1 ? kept : kept + "-2"), std::string::npos)
            << log.Problems()[0];
    }
    // The original name is no longer listed, so the file was moved and not copied.
    EXPECT_EQ(Files(), (std::vector<std::string>{kept, kept + "-2"}));
    EXPECT_EQ(ReadBytes(PathOf(kept)), (std::vector<std::uint8_t>{0, 1}));
    EXPECT_EQ(ReadBytes(PathOf(kept + "-2")), (std::vector<std::uint8_t>{0, 2}));

    // A missing file is no reason to keep anything; a readable one is returned as is.
    LogCapture log;
    EXPECT_FALSE(DataPersistent::ReadOrSetAside<UserShopData>("ShopManagerPath", now));
    EXPECT_TRUE(log.Problems().empty());
    UserSpinTalent spin;
    spin.spinCount = 9;
    ASSERT_TRUE(DataPersistent::SaveData("SpinTalentManagerPath", &spin));
    const auto back = DataPersistent::ReadOrSetAside<UserSpinTalent>("SpinTalentManagerPath", now);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->spinCount, 9);
    // The two files set aside plus the readable one, which kept its name.
    EXPECT_EQ(Files().size(), 3u);
}

TEST_F(DataPersistentTest, TexturesRoundTripAndABadFileYieldsNothing) {
    Texture2D t(3, 2);
    // At four bytes a pixel, 3 by 2 makes 24 bytes, and 23 * 11 = 253 still fits in one. No two
    // bytes are equal, so a swapped channel or row would show.
    for (std::size_t i = 0; i < t.rgba.size(); ++i) t.rgba[i] = static_cast<std::uint8_t>(i * 11);
    ASSERT_TRUE(DataPersistent::SaveTexture2D("shot.png", t));
    // The size passed in differs from the picture's on purpose: the result must take 3 by 2 from
    // the file.
    const auto back = DataPersistent::ReadTexture2D("shot.png", 64, 64);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, t.rgba);

    WriteBytes(PathOf("bad.png"), {1, 2, 3});
    LogCapture log;
    EXPECT_FALSE(DataPersistent::ReadTexture2D("bad.png", 4, 4).has_value());
    EXPECT_FALSE(DataPersistent::ReadTexture2D("none.png", 4, 4).has_value());
    // One line for the file that is no picture and one for the file that is absent.
    EXPECT_EQ(log.Problems().size(), 2u);
}

}  // namespace
}  // namespace mf::test
