#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "PeerFixtures.h"
#include "nrbf/FormatError.h"

namespace mf::test {
namespace {

const std::string kMono = std::string(MF_TEST_DATA) + "/player/mono/";

bool IsNulls(const std::string& name) {
    return name.ends_with("_nulls");
}

TEST(RecordCodec, EveryRecordReadsBackAsWritten) {
    for (const Fixture& f : AllFixtures()) {
        if (IsNulls(f.name)) continue;
        SCOPED_TRACE(f.name);
        const auto bytes = EncodeAny(f.record);
        EXPECT_TRUE(DecodeAs(f.record, bytes) == f.record);
    }
}

// Files written by Mono's BinaryFormatter from the same classes (kept in tests/data; the peer
// test regenerates them live). Null lists and dictionaries read as empty ones.
TEST(RecordCodec, ReadsMonoFilesIntoEqualValues) {
    for (const Fixture& f : AllFixtures()) {
        SCOPED_TRACE(f.name);
        const auto bytes = ReadBytes(kMono + f.name + ".mono.bin");
        EXPECT_TRUE(DecodeAs(f.record, bytes) == f.record);
    }
}

TEST(RecordCodec, WritesTheBytesMonoWrites) {
    for (const Fixture& f : AllFixtures()) {
        if (IsNulls(f.name)) continue;
        SCOPED_TRACE(f.name);
        const auto mono = ReadBytes(kMono + f.name + ".mono.bin");
        const auto ours = EncodeAny(f.record);
        std::size_t i = 0;
        while (i < mono.size() && i < ours.size() && mono[i] == ours[i]) ++i;
        EXPECT_EQ(ours.size(), mono.size());
        EXPECT_EQ(i, mono.size()) << "first difference at offset " << i;
    }
}

TEST(RecordCodec, ARecordOfAnotherClassIsAMismatchNotDamage) {
    const auto shop = ReadBytes(kMono + "UserShopData.mono.bin");
    EXPECT_THROW(RecordCodec::Decode<UserData>(shop), RecordTypeMismatch);
    const auto user = ReadBytes(kMono + "UserData_new.mono.bin");
    EXPECT_THROW(RecordCodec::Decode<ScheduleTaskList>(user), RecordTypeMismatch);
    const auto dict = ReadBytes(std::string(MF_TEST_DATA) + "/player/foreign_dictionary.bin");
    EXPECT_THROW(RecordCodec::Decode<UserData>(dict), RecordTypeMismatch);
}

TEST(RecordCodec, EveryTruncationOfAFileIsAnError) {
    const auto bytes = ReadBytes(kMono + "UserData_full.mono.bin");
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::span<const std::uint8_t> cut(bytes.data(), n);
        EXPECT_ANY_THROW(RecordCodec::Decode<UserData>(cut)) << n;
    }
}

// Member places learnt for one class's metadata are kept from one read to the next; a file
// whose class is damaged must not leave any of it behind. Here UserHero's members are
// reordered (videoUnlock and curMaxLevel swap names) and its last member renamed.
TEST(RecordCodec, ADamagedClassLeavesNothingForTheNextRead) {
    const auto good = ReadBytes(kMono + "UserData_full.mono.bin");
    const UserData want = RecordCodec::Decode<UserData>(good);
    auto bad = good;
    auto replace = [&](std::string_view from, std::string_view to) {
        auto at = std::search(bad.begin(), bad.end(), from.begin(), from.end());
        ASSERT_NE(at, bad.end()) << from;
        std::copy(to.begin(), to.end(), at);
    };
    // Each name once, in the class record of the first hero.
    replace(
        "\x0bvideoUnlock\x05level\x0b"
        "curMaxLevel",
        "\x0b"
        "curMaxLevel\x05level\x0bvideoUnlock");
    replace("enemyLevelUpCount", "enemyLevelUpCounx");
    EXPECT_THROW(RecordCodec::Decode<UserData>(bad), nrbf::FormatError);
    const UserData again = RecordCodec::Decode<UserData>(good);
    ASSERT_FALSE(want.heroes.empty());
    EXPECT_TRUE(again == want);
}

// The live exchange with Mono, run by tests/records_peer.cmake: the peer has written
// NAME.mono.bin into MF_PEER_DIR; we read each and write NAME.ours.bin for the peer to check.
TEST(RecordPeer, ExchangeWithMono) {
    const char* dir = std::getenv("MF_PEER_DIR");
    if (!dir) GTEST_SKIP() << "MF_PEER_DIR not set (the records_peer test sets it)";
    for (const Fixture& f : AllFixtures()) {
        SCOPED_TRACE(f.name);
        const std::string base = std::string(dir) + "/" + f.name;
        EXPECT_TRUE(DecodeAs(f.record, ReadBytes(base + ".mono.bin")) == f.record);
        if (!IsNulls(f.name)) WriteBytes(base + ".ours.bin", EncodeAny(f.record));
    }
}

}  // namespace
}  // namespace mf::test
