#pragma once

// Writes the game's files off the frame. A store hands over the finished bytes of its whole
// record; one writer thread replaces each file durably (AtomicFile). Only the latest bytes of a
// file matter: a record handed over while an older one of the same file still waits takes its
// place, so a burst of changes costs one write. Flush waits until everything handed over is on
// the disk; the host calls it at quit, on pause or focus loss and before a scene change.
//
// The files of one action (SaveGroup) are handed over together and reach the disk together
// (SaveJournal): a group is never split. A later record of one of its files joins it (with its
// newer bytes), and a group that shares a file with a waiting one takes that one in whole, so
// what lands is always every file of the group at once.
//
// How a store uses it: encode the whole record, then Submit(path, bytes, done). `done` runs on
// the writer thread with the outcome (nothing, or why it failed) and must only log or set
// atomics. Without an installed writer, DataPersistent writes on the calling thread.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mf {

class SaveWriter {
public:
    using Done = std::function<void(const std::optional<std::string>& error)>;

    struct Stats {
        std::uint64_t submitted = 0;   // records handed over
        std::uint64_t written = 0;     // files replaced
        std::uint64_t superseded = 0;  // records replaced by a later one before their write
        std::uint64_t failed = 0;      // files whose write failed
        std::uint64_t groups = 0;      // writes of several files together
        // Wall time of each durable write (temporary file, sync, rename, folder sync), in
        // microseconds, the latest ones (at most kDurationsKept).
        std::vector<double> writeMicros;
    };
    static constexpr std::size_t kDurationsKept = 4096;

    SaveWriter();
    // Writes what is pending, then stops the thread.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    struct Record {
        std::string path;
        std::vector<std::uint8_t> bytes;
        Done done;
    };

    // `done` runs on the writer thread with the outcome; a record replaced before its write
    // never runs its `done` (the one that replaced it reports).
    void Submit(std::string path, std::vector<std::uint8_t> bytes, Done done = nullptr);
    // The records of one action, written together (all files in one folder); each `done` learns
    // the outcome of the whole group. A path given twice keeps its last record.
    void SubmitGroup(std::vector<Record> records);
    // Writes the records now, on the calling thread: one alone through AtomicFile, several as a
    // group through SaveJournal. Nothing on success, else why; the `done`s are not run.
    static std::optional<std::string> WriteNow(const std::vector<Record>& records);
    // Returns once every record handed over before the call is written (or has failed).
    void Flush();
    Stats stats() const;

    // The writer the game uses, or nullptr (writes then happen on the caller's thread).
    static SaveWriter* main();
    static void Install(SaveWriter* writer);

private:
    struct File {
        std::vector<std::uint8_t> bytes;
        Done done;
    };
    // One write: a single file, or a group whose files land together.
    struct Pending {
        std::map<std::string, File> files;
        std::uint64_t ticket = 0;
    };
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Pending> pending_;
    std::uint64_t nextTicket_ = 1;
    std::uint64_t doneTicket_ = 0;  // every ticket up to this one is finished
    std::uint64_t busyTicket_ = 0;  // the one being written now
    bool stop_ = false;
    Stats stats_;
    std::thread thread_;
};

}  // namespace mf
