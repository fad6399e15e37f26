// libFuzzer target: the MS-NRBF reader over arbitrary bytes. Anything it accepts must also go
// through the writer, and the writer's stream must read back and rewrite to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "nrbf/FormatError.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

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
    // Our own output is read with room to spare: it may pack nulls tighter than the input did.
    Graph back = Reader(ReadLimits{.elementsPerByte = 1 << 20}).read(once);
    std::vector<std::uint8_t> twice = Writer().write(back);
    if (twice != once) std::abort();
    return 0;
}
