/*
 * Writes bytes to a temporary file in the target's own folder, syncs it, then renames it over the
 * target and syncs the folder. The order matters: the data must be on disk before the rename makes
 * it visible under the final name. File operations go through one open folder descriptor, so they
 * act on the same folder even if its path changes meanwhile. Errors come back as text, with an
 * empty optional meaning success. A mutex-guarded fault slot lets tests cut a write short.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/UniqueFd.h"

namespace mf {

namespace {
std::mutex& FaultMutex() {
    static std::mutex m;
    return m;
}
std::optional<AtomicFile::Fault>& FaultSlot() {
    static std::optional<AtomicFile::Fault> fault;
    return fault;
}
// Returns a copy, so the lock is not held while the file is written.
std::optional<AtomicFile::Fault> CurrentFault() {
    std::lock_guard lock(FaultMutex());
    return FaultSlot();
}

// Reads errno, so it must run before another call that could change it; cleanup therefore comes
// after the message is built.
std::string Errno(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempSuffix = 12;

// A name no other write uses: random letters (with a counter behind them should the system's
// randomness be unavailable).
std::string TempName(const std::string& base) {
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t bits = 0;
#ifdef __EMSCRIPTEN__
    // The browser's randomness (crypto.getRandomValues); emscripten has no getrandom.
    if (::getentropy(&bits, sizeof bits) != 0)
#else
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits)
#endif
        bits = (static_cast<std::uint64_t>(::getpid()) << 32) ^ counter.fetch_add(1);
    // The counter advances for each name, so even equal starting bits are mixed into different
    // values within one process.
    bits ^= counter.fetch_add(1) * 0x9e3779b97f4a7c15ull;
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".";
    name += base;
    name += kTempMark;
    // Each pass takes one base-36 digit as a letter or number and folds a little of the state back
    // in for the next.
    for (std::size_t i = 0; i < kTempSuffix; ++i) {
        name += kAlphabet[bits % 36];
        bits = bits / 36 + (bits % 7) * 0x100000001b3ull;
    }
    return name;
}

}  // namespace

void AtomicFile::SetFaultForTesting(std::optional<Fault> fault) {
    std::lock_guard lock(FaultMutex());
    FaultSlot() = fault;
}

bool AtomicFile::IsTemporaryName(std::string_view name) {
    if (name.size() > 4 && name.ends_with(".tmp")) return true;
    if (name.size() < 2 || name[0] != '.') return false;
    const std::size_t at = name.rfind(kTempMark);
    // The dot takes position 0, so a mark before position 2 would leave no room for the base name.
    if (at == std::string_view::npos || at < 2) return false;
    const std::string_view suffix = name.substr(at + kTempMark.size());
    if (suffix.size() != kTempSuffix) return false;
    for (char c : suffix)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// The exact length is tested first, which keeps the substr calls in range. For the target "a" it
// is 1 + 1 + 5 + 12 = 19 characters. Comparing the target's own text keeps another file's
// temporaries from matching.
bool AtomicFile::IsTemporaryNameOf(std::string_view name, std::string_view target) {
    if (target.empty() || name.size() != 1 + target.size() + kTempMark.size() + kTempSuffix)
        return false;
    if (name[0] != '.' || name.substr(1, target.size()) != target) return false;
    if (name.substr(1 + target.size(), kTempMark.size()) != kTempMark) return false;
    return IsTemporaryName(name);
}

std::optional<std::string> AtomicFile::WriteTemporary(int dirFd, const std::string& folder,
                                                      const std::string& base,
                                                      std::span<const std::uint8_t> bytes,
                                                      std::string* tempName) {
    std::string name;
    int fd = -1;
    // Only a name that already exists leads to another try, at most 16 in all; other errors would
    // not go away with a new name.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        name = TempName(base);
        // O_EXCL makes creation fail if the name exists, even as a link, so a file that is already
        // there is never opened or cut short.
        fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0644);
        if (fd < 0 && errno != EEXIST) return Errno("cannot create a temporary file in", folder);
    }
    if (fd < 0) return "cannot create a temporary file in " + folder + ": every name taken";
    UniqueFd file(fd);
    const std::string temp = folder + "/" + name;

    const std::optional<Fault> fault = CurrentFault();
    std::size_t n = bytes.size();
    // With a limit of 10 and 25 bytes to write, only 10 go out. A limit at or above the full size
    // changes nothing.
    if (fault && fault->limit < n) n = fault->limit;
    bool ok = UniqueFd::WriteAll(file.get(), bytes.data(), n);
    std::string error;
    if (!ok) {
        error = Errno("cannot write", temp);
    } else if (fault && fault->limit < bytes.size()) {
        switch (fault->mode) {
            case FaultMode::Kill:
                std::raise(SIGKILL);
                break;
            case FaultMode::Abandon:
                // Returning here skips the unlink below, so the partial file stays on disk.
                return "write of " + temp + " abandoned after " + std::to_string(n) + " bytes";
            case FaultMode::Fail:
                break;
        }
        // Set by hand so that the message reads like that of a real full disk.
        errno = ENOSPC;
        error = Errno("cannot write", temp);
        ok = false;
    }
    // Must come before the caller's rename; otherwise the new name could reach the disk ahead of
    // the contents.
    if (ok && ::fsync(file.get()) != 0) {
        error = Errno("cannot sync", temp);
        ok = false;
    }
    // release() gives up ownership so the descriptor is not closed a second time. The close runs
    // even after a failure, but its own error is reported only when nothing failed earlier, which
    // keeps the first cause.
    if (::close(file.release()) != 0 && ok) {
        error = Errno("cannot close", temp);
        ok = false;
    }
    if (!ok) {
        ::unlinkat(dirFd, name.c_str(), 0);
        return error;
    }
    // Set only on success; from here the caller must rename or remove the file.
    if (tempName) *tempName = name;
    return std::nullopt;
}

std::optional<std::string> AtomicFile::Write(const std::string& path,
                                             std::span<const std::uint8_t> bytes) {
    const std::filesystem::path target(path);
    std::string folder = target.parent_path().string();
    // A bare file name has no parent part and means the current folder.
    if (folder.empty()) folder = ".";
    const std::string base = target.filename().string();
    // A path ending in a slash has an empty file name and is refused here.
    if (base.empty() || base == "." || base == "..")
        return "cannot write " + path + ": not a file name";

    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return Errno("cannot open the folder", folder);

    std::string tempName;
    if (auto error = WriteTemporary(dir.get(), folder, base, bytes, &tempName)) return error;
    // Both names are in the same folder, so the rename replaces the target in one step and readers
    // see either the old file or the new one.
    if (::renameat(dir.get(), tempName.c_str(), dir.get(), base.c_str()) != 0) {
        std::string error = Errno("cannot rename over", path);
        ::unlinkat(dir.get(), tempName.c_str(), 0);
        return error;
    }
    // The new name is in the folder's own data; without this a power cut may bring back the old.
    if (::fsync(dir.get()) != 0) return Errno("cannot sync the folder", folder);
    return std::nullopt;
}

}  // namespace mf
