#pragma once

// The saved records as JSON, for the save tool, following each record's field table
// (SaveFields): field names as in the record, ItemID and ScheduleID values by name (a value that
// names no member as its number), dictionaries as objects keyed by the key's name or number, in
// their order. Reading is strict about what is there (an unknown field or a value of the wrong
// kind is an error naming its JSON path) and fills a missing field with the value a new record
// has.

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "player/RecordCodec.h"

namespace mf {

class RecordJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RecordJson {
public:
    using Json = nlohmann::ordered_json;

    static Json ToJson(const UserData& r);
    static Json ToJson(const ScheduleTaskList& r);
    static Json ToJson(const CollectionData& r);
    static Json ToJson(const DailyRewardPersistentData& r);
    static Json ToJson(const UserShopData& r);
    static Json ToJson(const UserSpinTalent& r);

    // Throw RecordJsonError "path: reason".
    static void FromJson(const Json& j, UserData& out);
    static void FromJson(const Json& j, ScheduleTaskList& out);
    static void FromJson(const Json& j, CollectionData& out);
    static void FromJson(const Json& j, DailyRewardPersistentData& out);
    static void FromJson(const Json& j, UserShopData& out);
    static void FromJson(const Json& j, UserSpinTalent& out);

    // The type names the save tool takes: the records' class names, "ScheduleTask" for the list.
    static bool IsTypeName(std::string_view type);
    // Reads a file of any record type (from its root class) and returns its JSON; throws
    // nrbf::FormatError / RecordTypeMismatch for a file that holds none of them.
    static Json DumpFile(std::span<const std::uint8_t> bytes, std::string* typeName = nullptr);
    // Encodes JSON as a file of `type`; throws RecordJsonError.
    static std::vector<std::uint8_t> WriteFile(std::string_view type, const Json& j);
};

}  // namespace mf
