// The one error type of the stream library: a malformed stream met by the reader, or a value
// graph the writer cannot express. It names the byte offset where that is known.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace mf::nrbf {

class FormatError : public std::runtime_error {
public:
    static constexpr std::int64_t kNoOffset = -1;

    explicit FormatError(const std::string& what, std::int64_t offset = kNoOffset);

    // Byte offset in the stream (reader) or in the output (writer); kNoOffset when not known.
    std::int64_t offset() const { return offset_; }

private:
    std::int64_t offset_;
};

}  // namespace mf::nrbf
