/*
 * Replaces a file's content by writing a temporary file beside it and renaming that over the
 * target, so the target keeps its old content until the new bytes are all written. Errors come
 * back as text, and no value means success. A fault set for testing can cut a write short.
 */
#include "player/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace mf {

namespace {
std::optional<AtomicFile::Fault>& FaultSlot() {
    static std::optional<AtomicFile::Fault> fault;
    return fault;
}

std::string Errno(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Writes all of `bytes` (up to `limit`); false with errno set on failure.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t n) {
    // write may take fewer bytes than asked, so the loop carries on from where it stopped.
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}
}  // namespace

std::string AtomicFile::TempPath(const std::string& path) {
    return path + ".tmp";
}

void AtomicFile::SetFaultForTesting(std::optional<Fault> fault) {
    FaultSlot() = fault;
}

std::optional<std::string> AtomicFile::Write(const std::string& path,
                                             std::span<const std::uint8_t> bytes) {
    const std::string temp = TempPath(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Errno("cannot create", temp);

    const std::optional<Fault> fault = FaultSlot();
    std::size_t n = bytes.size();
    // With a limit of 10 and 25 bytes, 10 are written and the fault strikes; a limit of 25 or more
    // changes nothing.
    if (fault && fault->limit < n) n = fault->limit;
    bool ok = WriteAll(fd, bytes.data(), n);
    std::string error;
    if (!ok) {
        error = Errno("cannot write", temp);
    } else if (fault && fault->limit < bytes.size()) {
        switch (fault->mode) {
            case FaultMode::Kill:
                std::raise(SIGKILL);
                break;
            // Leaves the partial temporary file in place, unlike Fail, which ends in the cleanup
            // below.
            case FaultMode::Abandon:
                ::close(fd);
                return "write of " + temp + " abandoned after " + std::to_string(n) + " bytes";
            case FaultMode::Fail:
                break;
        }
        errno = ENOSPC;
        error = Errno("cannot write", temp);
        ok = false;
    }
    // Closes after a failed write too, but keeps the first error.
    if (::close(fd) != 0 && ok) {
        error = Errno("cannot close", temp);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = Errno("cannot rename over", path);
        ok = false;
    }
    if (!ok) {
        // The error code overload doesn't throw, so a failed removal can't hide the real error.
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        return error;
    }
    return std::nullopt;
}

}  // namespace mf
