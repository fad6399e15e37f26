#include "engine/SaveJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <mutex>
#include <set>

#include "engine/AtomicFile.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/UniqueFd.h"
#include "engine/render/PngWriter.h"

namespace mf {

namespace {

constexpr std::string_view kJournalHeader = "MergeFront commit journal 1\n";

std::mutex& JournalFaultMutex() {
    static std::mutex m;
    return m;
}
std::optional<SaveJournal::Fault>& JournalFaultSlot() {
    static std::optional<SaveJournal::Fault> fault;
    return fault;
}

std::string JournalErrno(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

std::uint32_t JournalCrc(const void* data, std::size_t n) {
    return PngWriter::Crc32(static_cast<const std::uint8_t*>(data), n);
}

std::string Hex8(std::uint32_t v) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = kDigits[v & 15];
    return s;
}

// A regular file of the folder (never through a link) of at most `maxBytes`; nothing with the
// reason, or with an empty reason when there is no such file.
std::optional<std::vector<std::uint8_t>> ReadPlainFile(int dirFd, const std::string& name,
                                                       std::size_t maxBytes, std::string* error) {
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno == ENOENT ? "" : JournalErrno("cannot open " + name);
        return std::nullopt;
    }
    UniqueFd file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *error = JournalErrno("cannot read " + name);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = name + " is not a plain file";
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        *error = name + " is " + std::to_string(st.st_size) + " bytes, more than a save holds";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(maxBytes + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = JournalErrno("cannot read " + name);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        *error = name + " is larger than a save holds";
        return std::nullopt;
    }
    bytes.resize(got);
    return bytes;
}

bool ParseNumber(std::string_view text, std::uint64_t& out, int base = 10) {
    if (text.empty() || text.size() > 20) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return ec == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return parts;
        start = tab + 1;
    }
}

// The entries of a journal's text, or the reason it is not a complete journal of this folder.
std::optional<std::vector<SaveJournal::Entry>> ParseJournal(std::string_view text,
                                                            std::span<const std::string> ownNames,
                                                            std::string& why) {
    if (!text.starts_with(kJournalHeader)) {
        why = "it does not start as a commit journal";
        return std::nullopt;
    }
    if (text.empty() || text.back() != '\n') {
        why = "it is cut short";
        return std::nullopt;
    }
    // The last line carries the checksum of everything before it.
    const std::size_t lastStart = text.rfind('\n', text.size() - 2);
    const std::string_view body = text.substr(0, lastStart + 1);
    const std::vector<std::string_view> end =
        SplitTabs(text.substr(lastStart + 1, text.size() - lastStart - 2));
    std::uint64_t crc = 0;
    if (end.size() != 2 || end[0] != "end" || end[1].size() != 8 || !ParseNumber(end[1], crc, 16)) {
        why = "it is cut short";
        return std::nullopt;
    }
    if (crc != JournalCrc(body.data(), body.size())) {
        why = "its checksum does not match";
        return std::nullopt;
    }
    std::string_view rest = body.substr(kJournalHeader.size());
    auto nextLine = [&rest](std::string_view& line) {
        const std::size_t nl = rest.find('\n');
        if (nl == std::string_view::npos) return false;
        line = rest.substr(0, nl);
        rest.remove_prefix(nl + 1);
        return true;
    };
    std::string_view line;
    std::uint64_t count = 0;
    if (!nextLine(line) || !ParseNumber(line, count) || count == 0 ||
        count > SaveJournal::kMaxFiles) {
        why = "it names no files or too many";
        return std::nullopt;
    }
    std::vector<SaveJournal::Entry> entries;
    std::set<std::string_view> targets;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (!nextLine(line)) {
            why = "it names fewer files than it counts";
            return std::nullopt;
        }
        const std::vector<std::string_view> f = SplitTabs(line);
        SaveJournal::Entry e;
        std::uint64_t fileCrc = 0;
        if (f.size() != 4 || !ParseNumber(f[2], e.size) || f[3].size() != 8 ||
            !ParseNumber(f[3], fileCrc, 16)) {
            why = "line " + std::to_string(i + 3) + " is not a temporary, a target, a size, a sum";
            return std::nullopt;
        }
        e.temp = std::string(f[0]);
        e.target = std::string(f[1]);
        e.crc = static_cast<std::uint32_t>(fileCrc);
        // Only the folder's own save files, each once, and each one's own temporary: no path,
        // no "..", nothing another program keeps here.
        if (std::find(ownNames.begin(), ownNames.end(), e.target) == ownNames.end() ||
            !DataFolder::IsValidName(e.target) || !targets.insert(f[1]).second) {
            why = "it names \"" + e.target + "\", which is not one of the game's save files";
            return std::nullopt;
        }
        if (!AtomicFile::IsTemporaryNameOf(e.temp, e.target) || !DataFolder::IsValidName(e.temp)) {
            why = "it names \"" + e.temp + "\", which is not a temporary of " + e.target;
            return std::nullopt;
        }
        if (e.size > SaveJournal::kMaxFileBytes) {
            why = "it gives " + e.target + " a size no save has";
            return std::nullopt;
        }
        entries.push_back(std::move(e));
    }
    if (!rest.empty()) {
        why = "it holds more than it counts";
        return std::nullopt;
    }
    return entries;
}

// A commit of this process that failed after its journal was written, until it is finished.
struct UnfinishedCommit {
    std::string folder;
    std::vector<SaveJournal::Entry> entries;
};
std::mutex& UnfinishedMutex() {
    static std::mutex m;
    return m;
}
std::optional<UnfinishedCommit>& Unfinished() {
    static std::optional<UnfinishedCommit> commit;
    return commit;
}
void RememberUnfinished(const std::string& folder, const std::vector<SaveJournal::Entry>& e) {
    std::lock_guard lock(UnfinishedMutex());
    Unfinished() = UnfinishedCommit{folder, e};
}

// Whether two spellings of a folder ("data", "data/", "./data") name the same one.
bool SameFolder(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

SaveJournal::Recovery RecoverJournal(const std::string& folder,
                                     std::span<const std::string> ownNames,
                                     std::vector<SaveJournal::Entry>* keptEntries);

// Before another write in `folder`: the commit of this process that failed there after its
// journal was written is finished or discarded from its journal, as at start. When part of it
// still cannot be finished, the journal stays; the temporaries of `dropIfStuck` (files about to
// be written anew) are then dropped, so that its older bytes cannot come back over them later.
// False with the reason when the commit is still unfinished.
bool SettleUnfinished(const std::string& folder, std::span<const std::string> dropIfStuck,
                      std::string* problem) {
    std::lock_guard lock(UnfinishedMutex());
    std::optional<UnfinishedCommit>& u = Unfinished();
    if (!u || !SameFolder(u->folder, folder)) return true;
    std::vector<std::string> targets;
    for (const SaveJournal::Entry& e : u->entries) targets.push_back(e.target);
    std::vector<SaveJournal::Entry> kept;
    const SaveJournal::Recovery r = RecoverJournal(u->folder, targets, &kept);
    // (A folder that cannot be looked at says nothing of the journal in it.)
    if (!r.kept && (r.found || r.problem.empty())) {
        if (r.finished)
            Log::Info("finished a commit that failed earlier in {} ({} files replaced)", folder,
                      r.replaced.size());
        if (!r.problem.empty()) Log::Warn("{}", r.problem);
        u.reset();
        return true;
    }
    if (r.kept) u->entries = std::move(kept);
    *problem = r.problem;
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return false;
    bool dropped = false;
    for (const SaveJournal::Entry& e : u->entries)
        if (std::find(dropIfStuck.begin(), dropIfStuck.end(), e.target) != dropIfStuck.end())
            dropped |= ::unlinkat(dir.get(), e.temp.c_str(), 0) == 0;
    if (dropped) ::fsync(dir.get());
    return false;
}

}  // namespace

bool SaveJournal::Settle(const std::filesystem::path& folderPath,
                         std::span<const std::string> targets) {
    std::string problem;
    if (SettleUnfinished(folderPath.empty() ? "." : folderPath.string(), targets, &problem))
        return true;
    Log::Error("an earlier commit in {} still cannot be finished: {}", folderPath.string(),
               problem);
    return false;
}

void SaveJournal::SetFaultForTesting(std::optional<Fault> fault) {
    std::lock_guard lock(JournalFaultMutex());
    JournalFaultSlot() = fault;
}

std::string SaveJournal::Format(std::span<const Entry> entries) {
    std::string text(kJournalHeader);
    text += std::to_string(entries.size()) + "\n";
    for (const Entry& e : entries)
        text +=
            e.temp + "\t" + e.target + "\t" + std::to_string(e.size) + "\t" + Hex8(e.crc) + "\n";
    text += "end\t" + Hex8(JournalCrc(text.data(), text.size())) + "\n";
    return text;
}

std::optional<std::string> SaveJournal::Commit(const std::filesystem::path& folderPath,
                                               std::span<const File> files) {
    const std::string folder = folderPath.empty() ? "." : folderPath.string();
    if (files.empty()) return std::nullopt;
    if (files.size() > kMaxFiles) return "cannot commit " + std::to_string(files.size()) + " files";
    std::set<std::string_view> names;
    for (const File& f : files)
        if (!DataFolder::IsValidName(f.name) || f.name == kFileName ||
            AtomicFile::IsTemporaryName(f.name) || !names.insert(f.name).second ||
            f.bytes.size() > kMaxFileBytes)
            return "cannot commit \"" + f.name + "\" in " + folder + ": not a save file name";
    // An earlier commit here that failed half way is finished first; its journal is never
    // written over while part of it cannot be.
    std::string stuck;
    if (!SettleUnfinished(folder, {}, &stuck))
        return "cannot commit in " + folder + ": an earlier commit there cannot be finished (" +
               stuck + ")";

    std::optional<Fault> fault;
    {
        std::lock_guard lock(JournalFaultMutex());
        fault = JournalFaultSlot();
    }
    // Whether the test's fault stops the commit after `done` steps, and how.
    auto stopsAfter = [&fault](int done) -> std::optional<FaultMode> {
        if (!fault || fault->afterStep != done) return std::nullopt;
        if (fault->mode == FaultMode::Kill) std::raise(SIGKILL);
        return fault->mode;
    };
    const std::string injected = "commit in " + folder + " stopped by a test";

    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return JournalErrno("cannot open the folder " + folder);
    const std::string journal(kFileName);

    int step = 0;
    std::vector<Entry> entries;
    auto removeTemporaries = [&] {
        for (const Entry& e : entries) ::unlinkat(dir.get(), e.temp.c_str(), 0);
    };
    for (const File& f : files) {
        if (auto mode = stopsAfter(step)) {
            if (*mode == FaultMode::Fail) removeTemporaries();
            return injected;
        }
        Entry e;
        if (auto error = AtomicFile::WriteTemporary(dir.get(), folder, f.name, f.bytes, &e.temp)) {
            removeTemporaries();
            return error;
        }
        e.target = f.name;
        e.size = f.bytes.size();
        e.crc = JournalCrc(f.bytes.data(), f.bytes.size());
        entries.push_back(std::move(e));
        ++step;
    }

    if (auto mode = stopsAfter(step)) {
        if (*mode == FaultMode::Fail) removeTemporaries();
        return injected;
    }
    // The journal: once it and its name are on the disk, the commit is made.
    const std::string text = Format(entries);
    ::unlinkat(dir.get(), journal.c_str(), 0);
    {
        UniqueFd file(::openat(dir.get(), journal.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        std::string error;
        if (file.get() < 0)
            error = JournalErrno("cannot create " + folder + "/" + journal);
        else if (!UniqueFd::WriteAll(file.get(), text.data(), text.size()))
            error = JournalErrno("cannot write " + folder + "/" + journal);
        else if (::fsync(file.get()) != 0)
            error = JournalErrno("cannot sync " + folder + "/" + journal);
        else if (::close(file.release()) != 0)
            error = JournalErrno("cannot close " + folder + "/" + journal);
        else if (::fsync(dir.get()) != 0)
            error = JournalErrno("cannot sync the folder " + folder);
        if (!error.empty()) {
            ::unlinkat(dir.get(), journal.c_str(), 0);
            removeTemporaries();
            ::fsync(dir.get());
            return error;
        }
    }
    ++step;

    // From here a failure leaves the journal: the next write here or the next start finishes
    // what is left (a process stopped as if killed remembers nothing).
    const std::string finishLater = "; the commit is finished later";
    auto stoppedHere = [&](FaultMode mode) {
        if (mode == FaultMode::Fail) RememberUnfinished(folder, entries);
        return injected + finishLater;
    };
    for (const Entry& e : entries) {
        if (auto mode = stopsAfter(step)) return stoppedHere(*mode);
        if (::renameat(dir.get(), e.temp.c_str(), dir.get(), e.target.c_str()) != 0) {
            RememberUnfinished(folder, entries);
            return JournalErrno("cannot rename over " + folder + "/" + e.target) + finishLater;
        }
        ++step;
    }
    if (auto mode = stopsAfter(step)) return stoppedHere(*mode);
    if (::fsync(dir.get()) != 0) {
        RememberUnfinished(folder, entries);
        return JournalErrno("cannot sync the folder " + folder) + finishLater;
    }
    ++step;
    if (auto mode = stopsAfter(step)) return stoppedHere(*mode);
    // A journal whose temporaries are all gone changes nothing when read again, so the folder
    // need not be synced after its deletion.
    ::unlinkat(dir.get(), journal.c_str(), 0);
    return std::nullopt;
}

namespace {

// Recover's work; when part of a complete journal cannot be finished, the journal stays and
// `keptEntries` gets its entries.
SaveJournal::Recovery RecoverJournal(const std::string& folder,
                                     std::span<const std::string> ownNames,
                                     std::vector<SaveJournal::Entry>* keptEntries) {
    using Entry = SaveJournal::Entry;
    SaveJournal::Recovery r;
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        r.problem = JournalErrno("cannot open the folder " + folder);
        return r;
    }
    const std::string journal(SaveJournal::kFileName);
    struct stat st {};
    if (::fstatat(dir.get(), journal.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) r.problem = JournalErrno("cannot look at " + folder + "/" + journal);
        return r;
    }
    r.found = true;
    auto dropJournal = [&] {
        // A link is removed itself, never what it points at; a folder in its place stays.
        if (!S_ISDIR(st.st_mode)) ::unlinkat(dir.get(), journal.c_str(), 0);
        ::fsync(dir.get());
    };
    // The temporaries of a discarded commit: only those that are what they claim to be.
    auto dropTemporaries = [&](const std::vector<Entry>& entries) {
        for (const Entry& e : entries) {
            struct stat ts {};
            if (::fstatat(dir.get(), e.temp.c_str(), &ts, AT_SYMLINK_NOFOLLOW) == 0 &&
                (S_ISREG(ts.st_mode) || S_ISLNK(ts.st_mode)))
                ::unlinkat(dir.get(), e.temp.c_str(), 0);
        }
    };

    std::string why;
    std::optional<std::vector<Entry>> entries;
    if (!S_ISREG(st.st_mode)) {
        why = "it is not a plain file";
    } else {
        auto bytes = ReadPlainFile(dir.get(), journal, SaveJournal::kMaxJournalBytes, &why);
        if (bytes) {
            const std::string_view text(reinterpret_cast<const char*>(bytes->data()),
                                        bytes->size());
            entries = ParseJournal(text, ownNames, why);
        } else if (why.empty()) {
            why = "it vanished";
        }
    }
    if (!entries) {
        r.problem = "discarded the commit journal of " + folder + ": " + why;
        dropJournal();
        return r;
    }

    // Which temporaries are still there, and whether each holds what the journal says.
    std::vector<int> state(entries->size(), 0);  // 0 renamed already, 1 good, -1 damaged
    bool anyRenamed = false, anyDamaged = false;
    std::string damage;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const Entry& e = (*entries)[i];
        std::string error;
        auto bytes = ReadPlainFile(dir.get(), e.temp, SaveJournal::kMaxFileBytes, &error);
        if (!bytes && error.empty()) {
            anyRenamed = true;
            continue;
        }
        if (bytes && bytes->size() == e.size && JournalCrc(bytes->data(), bytes->size()) == e.crc) {
            state[i] = 1;
            continue;
        }
        state[i] = -1;
        anyDamaged = true;
        if (!damage.empty()) damage += "; ";
        damage += error.empty() ? e.temp + " does not hold what the journal says" : error;
    }
    if (anyDamaged && !anyRenamed) {
        // Nothing was renamed yet: the files stay as they were, all of them.
        r.problem = "discarded the commit journal of " + folder + ": " + damage;
        dropTemporaries(*entries);
        dropJournal();
        return r;
    }
    std::string stuck;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const Entry& e = (*entries)[i];
        if (state[i] != 1) continue;
        if (::renameat(dir.get(), e.temp.c_str(), dir.get(), e.target.c_str()) != 0) {
            if (!stuck.empty()) stuck += "; ";
            stuck += JournalErrno("cannot rename over " + e.target);
            continue;
        }
        r.replaced.push_back(e.target);
    }
    if (anyDamaged) {
        std::vector<Entry> bad;
        for (std::size_t i = 0; i < entries->size(); ++i)
            if (state[i] == -1) bad.push_back((*entries)[i]);
        dropTemporaries(bad);
    }
    if (::fsync(dir.get()) != 0 && stuck.empty())
        stuck = JournalErrno("cannot sync the folder " + folder);
    if (!stuck.empty()) {
        // The journal stays, so that a later try renames what is left; without it the rest of
        // this commit would be lost and its files left half old, half new.
        r.kept = true;
        r.problem = "could not finish the commit of " + folder + ": " + stuck;
        if (!damage.empty()) r.problem += "; " + damage;
        *keptEntries = std::move(*entries);
        return r;
    }
    r.finished = true;
    r.problem = damage;
    dropJournal();
    return r;
}

}  // namespace

SaveJournal::Recovery SaveJournal::Recover(const std::filesystem::path& folderPath,
                                           std::span<const std::string> ownNames) {
    const std::string folder = folderPath.empty() ? "." : folderPath.string();
    std::vector<Entry> kept;
    Recovery r = RecoverJournal(folder, ownNames, &kept);
    // The next write in the folder tries again.
    if (r.kept) RememberUnfinished(folder, kept);
    return r;
}

}  // namespace mf
