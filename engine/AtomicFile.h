#pragma once

// Replaces a file whole or not at all, and durably: the bytes go to a fresh temporary file
// beside it (created exclusively, never through a link, under a name no other writer uses),
// which is synced to the disk, renamed over the old file, and the folder synced so the new name
// survives a power cut. A crash, a full disk or a failed write at any byte leaves the previous
// file as it was. Every file the game keeps (the save files, the preferences) goes through here.
//
// Syncing costs milliseconds; the game therefore writes off the frame (SaveWriter) and only the
// quit, pause and scene-change flushes wait for it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mf {

class AtomicFile {
public:
    // Nothing on success, else why it failed (the previous file is untouched and the temporary
    // file removed). The target itself is replaced, never written through: a link in its place
    // becomes a plain file, a folder in its place is an error.
    static std::optional<std::string> Write(const std::string& path,
                                            std::span<const std::uint8_t> bytes);

    // Whether `name` (a plain file name) is one of the temporary names Write uses, or one an
    // older build used ("<name>.tmp"); what a kill mid-write leaves behind.
    static bool IsTemporaryName(std::string_view name);
    // Whether `name` is a temporary name Write uses for the file `target` (".<target>.tmp-..").
    static bool IsTemporaryNameOf(std::string_view name, std::string_view target);

    // The first half of Write, for a group of files that are renamed together (SaveJournal):
    // the bytes in a fresh temporary beside `target` (a plain name in the folder `dirFd`),
    // synced and closed. Its name goes to *tempName. Nothing on success, else why (the
    // temporary is then removed, unless a test's Abandon fault left it as a kill would).
    static std::optional<std::string> WriteTemporary(int dirFd, const std::string& folder,
                                                     const std::string& target,
                                                     std::span<const std::uint8_t> bytes,
                                                     std::string* tempName);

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
