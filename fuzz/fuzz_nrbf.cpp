// libFuzzer target: the MS-NRBF reader over arbitrary bytes. Anything it accepts must also go
// through the writer, which promises two things, checked here:
//   - the same graph always gives the same bytes;
//   - its stream reads back into an equivalent graph: the same shapes, values, sharing and the
//     same class metadata on every object.
// It does not promise that re-writing a re-read stream gives the input's bytes again: a stream
// may repeat a class's full record where the formatter would refer to the first one, and the
// writer refers to it; what both streams hold is the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "nrbf/FormatError.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {
[[noreturn]] void Broken(const char* what, const mf::nrbf::Graph& a, const mf::nrbf::Graph& b) {
    std::fprintf(stderr, "fuzz_nrbf: %s\n--- written\n%s\n--- read back\n%s\n", what,
                 mf::nrbf::describe(a, a.root).c_str(), mf::nrbf::describe(b, b.root).c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mf::nrbf;
    Graph g;
    try {
        Reader().read(std::span<const std::uint8_t>(data, size), g);
    } catch (const FormatError&) {
        return 0;
    }
    std::vector<std::uint8_t> once;
    try {
        Writer().write(g, once);
    } catch (const FormatError&) {
        return 0;  // a graph the stream can hold but the formatter's rules cannot (value cycles)
    }
    if (Writer().write(g) != once) Broken("the same graph gave other bytes", g, g);
    // Our own output is read with room to spare: it may pack nulls tighter than the input did.
    const ReadLimits roomy{.elementsPerByte = 1 << 20};
    Graph back = Reader(roomy).read(once);
    if (!equivalent(g, back)) Broken("the stream read back differs from the graph", g, back);
    // And once more from what was read back.
    Graph again = Reader(roomy).read(Writer().write(back));
    if (!equivalent(back, again)) Broken("the second round trip differs", back, again);
    return 0;
}
