#pragma once

// An open file descriptor with one owner: closed when the owner goes, unless released first (to
// close it by hand and see the error). With the write loop that retries short and interrupted
// writes, what the durable file writers (AtomicFile, SaveJournal) share.

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace mf {

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    int release() {
        const int f = fd_;
        fd_ = -1;
        return f;
    }

    // All n bytes written (errno tells why not).
    static bool WriteAll(int fd, const void* data, std::size_t n) {
        const char* p = static_cast<const char*>(data);
        while (n > 0) {
            const ssize_t w = ::write(fd, p, n);
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (w == 0) {  // a device that takes nothing more
                errno = EIO;
                return false;
            }
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        return true;
    }

private:
    int fd_;
};

}  // namespace mf
