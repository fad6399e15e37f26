/*
 * Puts the byte offset, when known, in front of the error message, as in "offset 12: ...", and
 * keeps it for offset().
 */
#include "nrbf/FormatError.h"

namespace mf::nrbf {

namespace {
std::string withOffset(const std::string& what, std::int64_t offset) {
    if (offset == FormatError::kNoOffset) return what;
    return "offset " + std::to_string(offset) + ": " + what;
}
}  // namespace

FormatError::FormatError(const std::string& what, std::int64_t offset)
    : std::runtime_error(withOffset(what, offset)), offset_(offset) {}

}  // namespace mf::nrbf
