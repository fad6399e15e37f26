#pragma once

// Replaces several files of one folder together: after a crash, a full disk or a power cut at
// any point either every file holds its new bytes or every file its old ones. An action that
// changes two records (the coins and the claim of a reward) is thus never kept by halves.
//
// A commit writes each new file to a temporary beside its target and syncs it, then writes this
// folder's commit journal (the pairs of temporary and target, their sizes and checksums, and a
// checksum of the whole) and syncs it and the folder; from then on the commit counts as made.
// It renames each temporary over its target, syncs the folder and deletes the journal.
//
// Recover runs once at start, before any file of the folder is read: a complete journal is
// finished (the temporaries still there are renamed over their targets); a torn or damaged one
// came from a crash before the commit was made and is deleted, so nothing changed. A commit that
// failed half way while the game runs (a rename or a sync refused) is recovered the same way
// before the next write in the folder, so one failed write does not stop the later ones. The
// journal is read from the disk and trusted with nothing: each name must be a file the caller names
// as its own (or that file's temporary), plain, inside the folder; nothing outside it is touched.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

class SaveJournal {
public:
    static constexpr std::string_view kFileName = ".commit-journal";
    static constexpr std::size_t kMaxFiles = 16;
    static constexpr std::size_t kMaxJournalBytes = 16 * 1024;
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    struct File {
        std::string name;  // a plain file name in the folder
        std::span<const std::uint8_t> bytes;
    };

    // Nothing on success, else why it failed. A failure before the journal is written leaves
    // every file as it was (and removes the temporaries); one after leaves the journal, so the
    // next write in the folder or the next start finishes the commit. A commit is refused while
    // an earlier one in the folder still cannot be finished.
    static std::optional<std::string> Commit(const std::filesystem::path& folder,
                                             std::span<const File> files);

    // Before a write of one file of `targets` in `folder`: a commit of this process that failed
    // there after its journal was written is finished or discarded from its journal, as at
    // start. False (logged) when part of it still cannot be finished: its journal then stays for
    // a later try, and its temporaries of `targets` are dropped, so that an older record cannot
    // come back over the one written now.
    static bool Settle(const std::filesystem::path& folder, std::span<const std::string> targets);

    struct Recovery {
        bool found = false;     // a journal was there
        bool finished = false;  // it was complete and its commit was finished
        bool kept = false;  // complete, but part could not be finished: it stays for a later try
        std::vector<std::string> replaced;  // targets renamed now
        std::string problem;                // why it was discarded, or what could not be done
    };
    // Finishes or discards the folder's journal; `ownNames` are the only targets it may name.
    // A journal kept is tried again by the next write in the folder.
    static Recovery Recover(const std::filesystem::path& folder,
                            std::span<const std::string> ownNames);

    // The journal's text for these pairs (temporary, target) of files; for tests that make one.
    struct Entry {
        std::string temp, target;
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
    };
    static std::string Format(std::span<const Entry> entries);

    // For tests: the next commit stops after `afterStep` of its steps (each temporary written,
    // the journal written, each rename, the folder synced, the journal deleted; StepCount in
    // all). `Fail` reports the step after it as failed; `Abandon` returns there and leaves the
    // folder as a killed process would; `Kill` ends the process with SIGKILL there.
    enum class FaultMode { Fail, Abandon, Kill };
    struct Fault {
        int afterStep = 0;
        FaultMode mode = FaultMode::Fail;
    };
    static void SetFaultForTesting(std::optional<Fault> fault);
    static int StepCount(std::size_t files) { return static_cast<int>(2 * files + 3); }
};

}  // namespace mf
