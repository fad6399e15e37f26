// The player record's direct codec against the graph codec it learns from: the same bytes for
// every record, the same record for every stream, and every stream it does not know left to the
// graph reader.

#include <gtest/gtest.h>

#include <random>

#include "PeerFixtures.h"
#include "player/LayoutCodec.h"

namespace mf::test {
namespace {

// Records of many shapes and values: the fixtures, then random ones.
std::vector<UserData> Records() {
    std::vector<UserData> out = {UserDataNew(), UserDataFull(), UserData()};
    std::mt19937 rng(7);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int k = 0; k < 40; ++k) {
        UserData d = k % 2 ? UserDataFull() : UserDataNew();
        d.doiHinh.quanIDs.resize(static_cast<std::size_t>(any(0, 15)), ItemID::Danh_Gan_2);
        d.doiHinh.quanSlots.resize(d.doiHinh.quanIDs.size(), int2(any(-9, 9), any(0, 5)));
        for (int i = 0; i < any(0, 6); ++i)
            d.items.Set(static_cast<ItemID>(any(1, 3000)), any(-5, 5));
        d.listWaitingUnits.resize(static_cast<std::size_t>(any(0, 3)), ItemID::Danh_Xa_4);
        for (UserHero& h : d.heroes) {
            h.level = any(-100, 100000);
            h.unlocked = any(0, 1);
        }
        for (UserSkill& s : d.skills) s.oneTimeUnlock = any(0, 1);
        d.tutCompleted = any(0, 1);
        d.isInTutMap = any(0, 1);
        d.sessionCount = any(-1, 1 << 30);
        d.completedTutID.resize(static_cast<std::size_t>(any(0, 9)), 3);
        d.winCountMap.Set(any(0, 5), any(0, 99));
        out.push_back(d);
    }
    return out;
}

TEST(LayoutCodec, GivesTheGraphCodecsBytesAndRecordsForEveryShapeAndValue) {
    LayoutCodec::Reset();
    for (int pass = 0; pass < 2; ++pass)  // learning the shapes, then with them learnt
        for (const UserData& d : Records()) {
            std::vector<std::uint8_t> graph, direct;
            RecordCodec::EncodeByGraph(d, graph);
            ASSERT_TRUE(LayoutCodec::Encode(d, direct));
            ASSERT_EQ(direct, graph);
            UserData back;
            ASSERT_TRUE(LayoutCodec::Decode(direct, back));
            EXPECT_EQ(back, RecordCodec::DecodeByGraph<UserData>(graph));
        }
}

TEST(LayoutCodec, StreamsItDoesNotKnowGoToTheGraphReader) {
    LayoutCodec::Reset();
    const UserData d = UserDataFull();
    const std::vector<std::uint8_t> good = RecordCodec::Encode(d);
    // A stream of the peer whose shape was met reads directly, the same as through the graph.
    UserData fromPeer;
    const auto peer = ReadBytes(std::string(MF_TEST_DATA) + "/player/mono/UserData_full.mono.bin");
    ASSERT_TRUE(LayoutCodec::Decode(peer, fromPeer));
    EXPECT_EQ(fromPeer, RecordCodec::DecodeByGraph<UserData>(peer));
    UserData out;
    // One byte of the layout changed, a flag that is neither 0 nor 1, a shorter stream, a key
    // twice in the counters: none is read directly; the graph reader decides.
    std::vector<std::uint8_t> layoutByte = good;
    layoutByte[0x20] ^= 0x01;
    EXPECT_FALSE(LayoutCodec::Decode(layoutByte, out));
    std::vector<std::uint8_t> shorter(good.begin(), good.end() - 1);
    EXPECT_FALSE(LayoutCodec::Decode(shorter, out));
    UserData twice = d;
    twice.items.AddUnchecked(twice.items.begin()->first, 1);
    const auto twiceBytes = RecordCodec::Encode(twice);
    EXPECT_FALSE(LayoutCodec::Decode(twiceBytes, out));
    EXPECT_ANY_THROW(RecordCodec::Decode<UserData>(twiceBytes));
    UserData flagged = d;
    flagged.isInTutMap = !d.isInTutMap;
    std::vector<std::uint8_t> a = RecordCodec::Encode(flagged), b = RecordCodec::Encode(d);
    std::size_t at = 0;
    while (at < a.size() && a[at] == b[at]) ++at;  // the flag's byte
    ASSERT_LT(at, a.size());
    a[at] = 2;
    EXPECT_FALSE(LayoutCodec::Decode(a, out));
}

}  // namespace
}  // namespace mf::test
