#pragma once

// The layout of every saved record, declared once per record in file order, with the range each
// value must lie in (in the manner of a SaveLoad table: one row per field, name, member and
// limits). Code that needs to walk a record's fields visits this table instead of listing them
// again: the after-reading check (SaveRangeCheck) brings every value read from a file into
// range, with a log line, before any game code sees it; the save tool's JSON (RecordJson) is
// written and read from it; the player record's direct codec (LayoutCodec) learns where each
// field lands in the stream from it.
//
// Adding a record: specialise SaveFields<R> with a `Visit(R& r, V& v)` that calls, for each
// field in file order,
//     v.Int("name", r.field, IntRange{min, max});      // 32- or 64-bit integers
//     v.Real("name", r.field, RealRange{min, max});    // doubles (non-finite reads as min)
//     v.Flag("name", r.field);                         // bools
//     v.Id("name", r.field, IdRule::...);              // ItemID / ScheduleID by a rule below
//     v.Records("name", r.list, maxCount);             // a list of records with their own table
//     v.Ids("name", r.list, IdRule::..., maxCount);    // a list of identifiers
//     v.Ints("name", r.list, IntRange{...}, maxCount); // a list of integers
//     v.Counters / v.IntMap / v.Formation               // the player record's own kinds
// and any record-wide rule (a level not above its cap, the formation's cells) in `Repair`.

#include <cstdint>
#include <limits>
#include <string_view>

#include "player/RecordCodec.h"

namespace mf {

struct IntRange {
    std::int64_t min = std::numeric_limits<std::int32_t>::min();
    std::int64_t max = std::numeric_limits<std::int32_t>::max();
};
struct RealRange {
    double min = 0;
    double max = 0;
};

// What an identifier field may hold; a value outside it is replaced by the field's fallback (a
// single value) or dropped (an entry of a list).
enum class IdRule {
    Any,       // any value: kept as read
    Hero,      // a unit of the two merge orders
    Skill,     // a row of the card-skill table
    Map,       // a row of the map table
    Schedule,  // a known schedule
};

// The largest level, challenge level and count the game ever reaches; far above real play and
// far below where the arithmetic on them could overflow.
inline constexpr std::int64_t kMaxSavedLevel = 1'000'000;
inline constexpr std::int64_t kMaxSavedCount = 1'000'000'000;
// The longest list of a record (a real one holds a few dozen entries).
inline constexpr std::size_t kMaxSavedList = 4096;

template <class R>
struct SaveFields;

}  // namespace mf

#include "player/SaveFields.inl"
