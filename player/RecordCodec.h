#pragma once

// The mapping of the saved records onto MS-NRBF value graphs, in the shape the .NET
// BinaryFormatter gives the same classes: record classes in the library "MergeFront", ItemID and
// ScheduleID as enumeration objects with value__, lists as the generic List`1, dictionaries
// through their custom serialisation. Encoding gives the bytes of a save file; decoding a file
// gives the record as read, before its after-reading hook (DataPersistent runs that).

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "nrbf/Graph.h"
#include "player/CollectionData.h"
#include "player/DailyRewardPersistentData.h"
#include "player/ScheduleTask.h"
#include "player/UserData.h"
#include "player/UserShopData.h"
#include "player/UserSpinTalent.h"

namespace mf {

// The root of the file "TimeSchedulePath".
using ScheduleTaskList = std::vector<ScheduleTask>;

// A readable stream whose root object is of another class than the one asked for.
class RecordTypeMismatch : public std::runtime_error {
public:
    RecordTypeMismatch(const std::string& wanted, const std::string& found);
    const std::string& found() const { return found_; }

private:
    std::string found_;
};

class RecordCodec {
public:
    static constexpr std::string_view kLibrary =
        "MergeFront, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    // The record's class name as the save tool names it ("ScheduleTask" for the list).
    template <class T>
    static std::string_view TypeName();

    // Value graphs.
    static void ToGraph(const UserData& r, nrbf::Graph& g);
    static void ToGraph(const ScheduleTaskList& r, nrbf::Graph& g);
    static void ToGraph(const CollectionData& r, nrbf::Graph& g);
    static void ToGraph(const DailyRewardPersistentData& r, nrbf::Graph& g);
    static void ToGraph(const UserShopData& r, nrbf::Graph& g);
    static void ToGraph(const UserSpinTalent& r, nrbf::Graph& g);

    // Throw RecordTypeMismatch for a root of another class, nrbf::FormatError for anything else
    // that is not the record.
    static void FromGraph(const nrbf::Graph& g, UserData& out);
    static void FromGraph(const nrbf::Graph& g, ScheduleTaskList& out);
    static void FromGraph(const nrbf::Graph& g, CollectionData& out);
    static void FromGraph(const nrbf::Graph& g, DailyRewardPersistentData& out);
    static void FromGraph(const nrbf::Graph& g, UserShopData& out);
    static void FromGraph(const nrbf::Graph& g, UserSpinTalent& out);

    // The class name of the stream's root object, as the reader names it (a list's full
    // generic name for the schedule file); throws nrbf::FormatError for an unreadable stream.
    static std::string RootClassName(std::span<const std::uint8_t> bytes);

    template <class T>
    static std::vector<std::uint8_t> Encode(const T& record);
    template <class T>
    static void Encode(const T& record, std::vector<std::uint8_t>& out);
    template <class T>
    static T Decode(std::span<const std::uint8_t> bytes);
    // Through the value graph always (the reference the player record's direct codec,
    // LayoutCodec, learns its layouts from and falls back to).
    template <class T>
    static void EncodeByGraph(const T& record, std::vector<std::uint8_t>& out);
    template <class T>
    static T DecodeByGraph(std::span<const std::uint8_t> bytes);

private:
    // Two graphs per thread, one for encoding and one for decoding, cleared and refilled by
    // each use: their nodes keep their storage (and, a record being much the same from one save
    // to the next, the same shapes), so a save after the first allocates next to nothing.
    enum class Scratch { Encode, Decode };
    // Nodes a scratch graph keeps between uses; a record of the game has a few hundred.
    static constexpr std::size_t kScratchNodes = 4096;
    static nrbf::Graph& ScratchGraph(Scratch which);
};

}  // namespace mf

#include "player/RecordCodec.inl"
