// Writes a Graph as one MS-NRBF stream, making the choices the .NET BinaryFormatter makes, so a
// graph of the same shape gives the same bytes: object ids in the order the formatter hands them
// out, the full class record for the first object of a class and ClassWithId after it, each
// library record just before its first use, strings as BinaryObjectString with MemberReference
// for a string met again, runs of nulls in arrays as ObjectNullMultiple256 / ObjectNullMultiple,
// value types inline, reference types after the object that first refers to them.
#pragma once

#include <cstdint>
#include <vector>

#include "nrbf/Graph.h"

namespace mf::nrbf {

class Writer {
public:
    // Throws FormatError if the graph cannot be written as declared (a member's value does not
    // fit its declared type, a reference to a missing node, two classes of one name with
    // different members).
    std::vector<std::uint8_t> write(const Graph& graph) const;
    // Appends to `out` (cleared first), so a caller can reuse one buffer.
    void write(const Graph& graph, std::vector<std::uint8_t>& out) const;
};

}  // namespace mf::nrbf
