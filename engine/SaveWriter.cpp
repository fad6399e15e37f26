#include "engine/SaveWriter.h"

#include <algorithm>

#include "engine/AtomicFile.h"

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
    std::unique_lock lock(mutex_);
    ++stats_.submitted;
    Pending& p = pending_[std::move(path)];
    if (p.ticket != 0) ++stats_.superseded;
    p.bytes = std::move(bytes);
    p.done = std::move(done);
    p.ticket = nextTicket_++;
    lock.unlock();
    wake_.notify_one();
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
        // The oldest waiting record first, so no file waits behind a busy one.
        auto it = std::min_element(
            pending_.begin(), pending_.end(),
            [](const auto& a, const auto& b) { return a.second.ticket < b.second.ticket; });
        const std::string path = it->first;
        Pending job = std::move(it->second);
        pending_.erase(it);
        busyTicket_ = job.ticket;
        lock.unlock();

        const auto start = std::chrono::steady_clock::now();
        const std::optional<std::string> error = AtomicFile::Write(path, job.bytes);
        const double micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        if (job.done) job.done(error);

        lock.lock();
        if (error)
            ++stats_.failed;
        else
            ++stats_.written;
        if (stats_.writeMicros.size() >= kDurationsKept)
            stats_.writeMicros.erase(stats_.writeMicros.begin());
        stats_.writeMicros.push_back(micros);
        busyTicket_ = 0;
        // Tickets finish out of order only when a later one replaced an earlier: the earlier is
        // then finished too. Everything below the smallest ticket still waiting is done.
        std::uint64_t lowest = nextTicket_;
        for (const auto& [p, pend] : pending_) lowest = std::min(lowest, pend.ticket);
        doneTicket_ = lowest - 1;
        idle_.notify_all();
    }
}

}  // namespace mf
