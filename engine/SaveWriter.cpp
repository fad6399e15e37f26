#include "engine/SaveWriter.h"

#include <algorithm>

#include <filesystem>

#include "engine/AtomicFile.h"
#include "engine/SaveJournal.h"

namespace mf {

namespace {
SaveWriter* g_main = nullptr;
}

SaveWriter* SaveWriter::main() {
    return g_main;
}
void SaveWriter::Install(SaveWriter* writer) {
    g_main = writer;
}

SaveWriter::SaveWriter() : thread_([this] { Run(); }) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    if (g_main == this) g_main = nullptr;
}

void SaveWriter::Submit(std::string path, std::vector<std::uint8_t> bytes, Done done) {
    std::vector<Record> one;
    one.push_back({std::move(path), std::move(bytes), std::move(done)});
    SubmitGroup(std::move(one));
}

void SaveWriter::SubmitGroup(std::vector<Record> records) {
    if (records.empty()) return;
    std::unique_lock lock(mutex_);
    Pending job;
    for (Record& r : records) {
        ++stats_.submitted;
        auto [it, fresh] = job.files.insert_or_assign(std::move(r.path),
                                                      File{std::move(r.bytes), std::move(r.done)});
        if (!fresh) ++stats_.superseded;
    }
    // Every waiting write that shares a file with this one becomes part of it: its other files
    // come along, its files given here take the newer bytes. A group is thus never split, and
    // never lands with some of its files older than a record handed over after it.
    for (std::size_t i = 0; i < pending_.size();) {
        Pending& other = pending_[i];
        const bool shares = std::any_of(other.files.begin(), other.files.end(),
                                        [&](const auto& f) { return job.files.count(f.first); });
        if (!shares) {
            ++i;
            continue;
        }
        for (auto& [path, file] : other.files) {
            if (job.files.count(path))
                ++stats_.superseded;
            else
                job.files.emplace(path, std::move(file));
        }
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    job.ticket = nextTicket_++;
    pending_.push_back(std::move(job));
    lock.unlock();
    wake_.notify_one();
}

std::optional<std::string> SaveWriter::WriteNow(const std::vector<Record>& records) {
    if (records.empty()) return std::nullopt;
    const std::filesystem::path folder =
        std::filesystem::path(records[0].path).lexically_normal().parent_path();
    if (records.size() == 1) {
        // A commit of this folder that failed half way is finished first, and never brings an
        // older copy of this file back over the one written now.
        const std::string name = std::filesystem::path(records[0].path).filename().string();
        SaveJournal::Settle(folder, std::span<const std::string>(&name, 1));
        return AtomicFile::Write(records[0].path, records[0].bytes);
    }
    std::vector<SaveJournal::File> files;
    for (const Record& r : records) {
        const std::filesystem::path p = std::filesystem::path(r.path).lexically_normal();
        if (p.parent_path() != folder)
            return "cannot write " + r.path + " together with " + records[0].path +
                   ": not in one folder";
        files.push_back({p.filename().string(), r.bytes});
    }
    return SaveJournal::Commit(folder, files);
}

void SaveWriter::Flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t last = nextTicket_ - 1;
    idle_.wait(lock, [&] { return pending_.empty() && busyTicket_ == 0 && doneTicket_ >= last; });
}

SaveWriter::Stats SaveWriter::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

void SaveWriter::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || !pending_.empty(); });
        if (pending_.empty()) {
            if (stop_) return;
            continue;
        }
        // The oldest waiting write first, so no file waits behind a busy one.
        auto it = std::min_element(
            pending_.begin(), pending_.end(),
            [](const Pending& a, const Pending& b) { return a.ticket < b.ticket; });
        Pending job = std::move(*it);
        pending_.erase(it);
        busyTicket_ = job.ticket;
        lock.unlock();

        std::vector<Record> records;
        for (auto& [path, file] : job.files)
            records.push_back({path, std::move(file.bytes), std::move(file.done)});
        const auto start = std::chrono::steady_clock::now();
        const std::optional<std::string> error = WriteNow(records);
        const double micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        for (const Record& r : records)
            if (r.done) r.done(error);

        lock.lock();
        if (error)
            stats_.failed += records.size();
        else
            stats_.written += records.size();
        if (records.size() > 1) ++stats_.groups;
        if (stats_.writeMicros.size() >= kDurationsKept)
            stats_.writeMicros.erase(stats_.writeMicros.begin());
        stats_.writeMicros.push_back(micros);
        busyTicket_ = 0;
        // Tickets finish out of order only when a later one replaced an earlier: the earlier is
        // then finished too. Everything below the smallest ticket still waiting is done.
        std::uint64_t lowest = nextTicket_;
        for (const Pending& p : pending_) lowest = std::min(lowest, p.ticket);
        doneTicket_ = lowest - 1;
        idle_.notify_all();
    }
}

}  // namespace mf
