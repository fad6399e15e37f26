#pragma once

// The records that the Mono peer (tests/peer/records/Peer.cs) builds too, value for value, by
// name. Names ending in "_nulls" are files where Mono leaves lists null; they read here as empty
// lists and are never written by us.

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "player/RecordCodec.h"

namespace mf::test {

using AnyRecord = std::variant<UserData, ScheduleTaskList, CollectionData,
                               DailyRewardPersistentData, UserShopData, UserSpinTalent>;

struct Fixture {
    std::string name;
    AnyRecord record;
};

UserData UserDataFull();
UserData UserDataNew();
std::vector<Fixture> AllFixtures();

// Encodes any fixture; decodes bytes as the fixture's record type.
std::vector<std::uint8_t> EncodeAny(const AnyRecord& r);
AnyRecord DecodeAs(const AnyRecord& like, std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace mf::test
