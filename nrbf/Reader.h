// Parses one MS-NRBF stream (header to MessageEnd) into a Graph. Strict and bounded: anything
// malformed, truncated or hostile throws FormatError with the offset and the reason, and the
// memory used stays in proportion to the input's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "nrbf/Graph.h"

namespace mf::nrbf {

struct ReadLimits {
    // Records nested inside records (inline value types, nested arrays); deeper is an error.
    std::size_t maxDepth = 64;
    // Elements and members created in total may not exceed this many per input byte
    // (plus `extraElements`); only runs of nulls can reach it.
    std::size_t elementsPerByte = 8;
    std::size_t extraElements = 1 << 16;
};

class Reader {
public:
    explicit Reader(ReadLimits limits = {}) : limits_(limits) {}

    // The whole input must be one stream; bytes after MessageEnd are an error.
    Graph read(std::span<const std::uint8_t> bytes) const;
    // Same, reusing `out`'s storage.
    void read(std::span<const std::uint8_t> bytes, Graph& out) const;

private:
    ReadLimits limits_;
};

}  // namespace mf::nrbf
