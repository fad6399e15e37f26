/*
 * Keeps files in one folder, addressed by plain names. A name is checked before it is joined to
 * the root; reads then go through ReadRegularFile and writes through WriteFileAtomic, which hands
 * a single file to SaveWriter. Lock belongs before the first read of a save, because it settles an
 * interrupted commit and sweeps leftover temporaries. Calling it is up to the owner, as reads and
 * writes do not ask for the lock.
 */
#include "engine/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/SaveJournal.h"
#include "engine/SaveWriter.h"

namespace mf {

namespace fs = std::filesystem;

namespace {
DataFolder* g_main = nullptr;

}  // namespace

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {
    fs::create_directories(root_);
}

DataFolder::~DataFolder() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::optional<std::string> DataFolder::Lock(std::span<const std::string> saveNames) {
    // A repeated call succeeds at once without recovering again; a second open of the file would
    // clash with the lock already held.
    if (lockFd_ >= 0) return std::nullopt;
    const fs::path file = root_ / ".lock";
    // O_NOFOLLOW makes the open fail if .lock is a link, and O_CLOEXEC keeps the descriptor, and
    // with it the lock, out of programs started from here.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return "cannot lock the data folder " + root_.string() + ": " + std::strerror(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return "another copy of MergeFront is already running with the data folder " +
                   root_.string() + "; close it first (or give this one its own --data-dir)";
        return "cannot lock the data folder " + root_.string() + ": " + std::strerror(err);
    }
    lockFd_ = fd;
    // Before any save is read: a group of files is kept whole or not at all.
    const SaveJournal::Recovery recovery = SaveJournal::Recover(root_, saveNames);
    if (recovery.finished)
        Log::Info("finished a commit that was cut short in {} ({} files replaced)", root_.string(),
                  recovery.replaced.size());
    if (recovery.kept) {
        // Its temporaries are what is left of a commit: they stay for the next try.
        Log::Error("{}; the next save here tries again", recovery.problem);
        // Counts as success, since the lock is held; returning here is what spares the temporaries
        // from the sweep below.
        return std::nullopt;
    }
    if (!recovery.problem.empty()) Log::Warn("{}", recovery.problem);
    // Left by a write that was cut short; no other process writes here now.
    std::error_code ec;
    // A folder that cannot be opened for listing sets ec and yields no entries, so the sweep is
    // skipped and Lock still succeeds.
    for (const auto& e : fs::directory_iterator(root_, ec)) {
        const std::string name = e.path().filename().string();
        if (!AtomicFile::IsTemporaryName(name)) continue;
        std::error_code sec;
        // Folders and devices with such a name are left alone. Links are tested separately because
        // is_regular_file looks at the target; remove deletes the link, not what it names.
        if (!e.is_symlink(sec) && !e.is_regular_file(sec)) continue;
        if (fs::remove(e.path(), sec)) Log::Info("removed {}, left by an interrupted write", name);
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> DataFolder::ReadRegularFile(const fs::path& path,
                                                                std::size_t maxBytes,
                                                                std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = what;
        return std::nullopt;
    };
    // Non-blocking, so that opening a pipe does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // An empty message marks a missing file, which lets callers tell it from a real failure.
        if (errno == ENOENT) return fail("");
        return fail("cannot open " + path.string() + ": " + std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the open descriptor, not the path, so the type and size belong to the very file that is
    // read.
    if (::fstat(fd, &st) != 0)
        return fail("cannot read " + path.string() + ": " + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail(path.string() + " is not a file (a folder)");
    if (!S_ISREG(st.st_mode))
        return fail(path.string() + " is not a file (a device, a pipe or a socket)");
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return fail(path.string() + " is " + std::to_string(st.st_size) +
                    " bytes, far larger than any file the game writes");
    std::vector<uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // A full buffer does not prove the end of the file; only a read of 0 bytes does. A 10-byte
    // file fills 10, the buffer grows to 4106, the next read returns 0 and the result is cut back
    // to 10. The one byte allowed beyond maxBytes tells a file of exactly maxBytes from a longer
    // one.
    while (true) {
        if (got == bytes.size()) {
            // The file grew since fstat; read on up to the bound.
            if (bytes.size() > maxBytes)
                return fail(path.string() + " is larger than any file the game writes");
            bytes.resize(std::min(got + 4096, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("cannot read " + path.string() + ": " + std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return fail(path.string() + " is larger than any file the game writes");
    bytes.resize(got);
    return bytes;
}

bool DataFolder::IsValidName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

fs::path DataFolder::PathOf(std::string_view name) const {
    // Needed before the join: an absolute right-hand side would replace root_ altogether.
    if (!IsValidName(name))
        throw std::invalid_argument("not a plain file name: \"" + std::string(name) + "\"");
    return root_ / std::string(name);
}

bool DataFolder::Exists(std::string_view name) const {
    if (!IsValidName(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(PathOf(name), ec);
}

std::optional<std::vector<uint8_t>> DataFolder::Read(std::string_view name) const {
    if (!IsValidName(name)) return std::nullopt;
    std::string error;
    auto bytes = ReadRegularFile(PathOf(name), kMaxFileBytes, &error);
    // A missing file is normal and stays silent; other failures are logged.
    if (!bytes && !error.empty()) Log::Warn("{}", error);
    return bytes;
}

std::optional<std::string> DataFolder::ReadText(std::string_view name) const {
    auto bytes = Read(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool DataFolder::Write(std::string_view name, std::span<const uint8_t> bytes) const {
    if (!IsValidName(name)) {
        Log::Error("refused to write \"{}\": not a plain file name", name);
        return false;
    }
    return WriteFileAtomic(PathOf(name), bytes);
}

bool DataFolder::WriteText(std::string_view name, std::string_view text) const {
    return Write(name, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

bool DataFolder::Delete(std::string_view name) const {
    if (!IsValidName(name)) return false;
    // The result is false both for a missing file and for a failed removal, as ec is dropped.
    std::error_code ec;
    return fs::remove(PathOf(name), ec);
}

bool DataFolder::WriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
    // A batch of one file; a returned value is the error text, and none means it was written.
    if (auto error = SaveWriter::WriteNow({{path.string(), {bytes.begin(), bytes.end()}, {}}})) {
        Log::Error("cannot write {}: {}", path.string(), *error);
        return false;
    }
    return true;
}

bool DataFolder::WriteFileAtomic(const fs::path& path, std::string_view text) {
    return WriteFileAtomic(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

fs::path DataFolder::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "MergeFront";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "MergeFront";
    return fs::path("data");
}

DataFolder* DataFolder::main() {
    return g_main;
}
void DataFolder::Install(DataFolder* folder) {
    // Stores the pointer without taking ownership: the folder must outlive its use through main(),
    // or be replaced with nullptr first.
    g_main = folder;
}

}  // namespace mf
