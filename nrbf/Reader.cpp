#include "nrbf/Reader.h"

#include "nrbf/FormatError.h"

namespace mf::nrbf {

Graph Reader::read(std::span<const std::uint8_t> bytes) const {
    Graph g;
    read(bytes, g);
    return g;
}

void Reader::read(std::span<const std::uint8_t>, Graph&) const {
    throw FormatError("reader not implemented yet", 0);
}

}  // namespace mf::nrbf
