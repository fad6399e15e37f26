#pragma once

// The player record's direct codec. The bytes of a record depend on its values only at fixed
// places once the sizes of its lists and dictionaries (its shape) are known: every integer,
// identifier and flag has a fixed width in the stream. For each shape met, the layout is learnt
// once from the graph codec (which stays the reference): which byte each field of the record's
// field table (SaveFields) lands on. Encoding is then a copy of the shape's bytes with the
// values written in; decoding checks every byte that is not a value against the shape's bytes
// and reads the values straight into the record. A stream that differs anywhere else (another
// writer's layout, damage, a shape not met yet) is left to the graph codec, so both give the
// same bytes and the same records.

#include <cstdint>
#include <span>
#include <vector>

#include "player/UserData.h"

namespace mf {

class LayoutCodec {
public:
    // True when `out` holds the record's bytes (the shape's layout is learnt on first use;
    // false when the record cannot be laid out, and the caller encodes through the graph).
    static bool Encode(const UserData& record, std::vector<std::uint8_t>& out);
    // True when `bytes` have the layout of a shape met before and `out` holds their record;
    // false leaves the stream to the graph codec.
    static bool Decode(std::span<const std::uint8_t> bytes, UserData& out);
    // Forgets the learnt layouts (tests).
    static void Reset();
};

}  // namespace mf
