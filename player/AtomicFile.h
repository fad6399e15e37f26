#pragma once

// Replaces a file whole or not at all: the bytes go to a temporary file beside it, which is
// written out to the system and then renamed over the old file. A crash, a full disk or a failed
// write at any byte leaves the previous file as it was.
//
// The file is not forced to the disk (no fsync): every change of a store saves at once on the
// main thread, and waiting for the disk there costs milliseconds per change on a busy device.
// The rename still orders the new data before the new name on the usual journalling file
// systems (ext4 does so for a rename over an existing file), so a power cut leaves the old file
// or the new one.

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
