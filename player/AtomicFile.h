#pragma once

// Replaces a file whole or not at all: the bytes go to a temporary file beside it, which is
// flushed to the disk and then renamed over the old file. A crash, a full disk or a failed write
// at any byte leaves the previous file as it was.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace mf {

class AtomicFile {
public:
    // Nothing on success, else why it failed (the previous file is untouched and the temporary
    // file removed).
    static std::optional<std::string> Write(const std::string& path,
                                            std::span<const std::uint8_t> bytes);

    // The temporary file's name for `path`.
    static std::string TempPath(const std::string& path);

    // For tests: the next writes stop after `limit` bytes of the temporary file. `Fail` reports
    // the failure as a full disk would; `Abandon` leaves the partial temporary file behind and
    // returns as a process killed at that point would leave things; `Kill` ends the process
    // with SIGKILL at that point.
    enum class FaultMode { Fail, Abandon, Kill };
    struct Fault {
        std::size_t limit = 0;
        FaultMode mode = FaultMode::Fail;
    };
    static void SetFaultForTesting(std::optional<Fault> fault);
};

}  // namespace mf
