#include "nrbf/Writer.h"

#include "nrbf/FormatError.h"

namespace mf::nrbf {

std::vector<std::uint8_t> Writer::write(const Graph& graph) const {
    std::vector<std::uint8_t> out;
    write(graph, out);
    return out;
}

void Writer::write(const Graph&, std::vector<std::uint8_t>& out) const {
    out.clear();
    throw FormatError("writer not implemented yet");
}

}  // namespace mf::nrbf
