/*
 * Gathers one action's records and hands them over as a unit. Open groups form a per-thread chain
 * through outer_; Open picks the outermost, Add fills it, and its Commit passes the batch on.
 */
#include "engine/SaveGroup.h"

namespace mf {

namespace {
thread_local SaveGroup* t_open = nullptr;
}

SaveGroup::SaveGroup() : outer_(t_open) {
    t_open = this;
}

SaveGroup::~SaveGroup() {
    if (open_) Commit();
}

SaveGroup* SaveGroup::Open() {
    // An inner group gathers into the outermost one.
    SaveGroup* g = t_open;
    while (g && g->outer_) g = g->outer_;
    return g;
}

void SaveGroup::Add(std::string path, std::vector<std::uint8_t> bytes, SaveWriter::Done done) {
    for (SaveWriter::Record& r : records_)
        if (r.path == path) {
            // The replaced record's callback is dropped uncalled; only the newest one hears the
            // outcome.
            r.bytes = std::move(bytes);
            r.done = std::move(done);
            return;
        }
    records_.push_back({std::move(path), std::move(bytes), std::move(done)});
}

bool SaveGroup::Commit() {
    if (!open_) return true;
    open_ = false;
    // Unlinked before any callback runs below, so a save made inside one does not join this closed
    // group.
    if (t_open == this) t_open = outer_;
    if (outer_ || records_.empty()) return true;
    std::vector<SaveWriter::Record> records = std::move(records_);
    records_.clear();
    if (SaveWriter* writer = SaveWriter::main()) {
        writer->SubmitGroup(std::move(records));
        return true;
    }
    // Two or more records must share one folder, else nothing is written and each callback gets
    // the error.
    const std::optional<std::string> error = SaveWriter::WriteNow(records);
    for (const SaveWriter::Record& r : records)
        if (r.done) r.done(error);
    return !error;
}

}  // namespace mf
