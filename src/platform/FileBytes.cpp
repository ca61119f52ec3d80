/*
 * Reads a bounded prefix of a regular file and writes a whole buffer to a descriptor, both with
 * plain POSIX calls.
 */
#include "platform/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace lumicord {

std::string ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char buffer[65536];
        while (bytes.size() < maxBytes) {
            // Reads in chunks of at most 64 KiB and stops at maxBytes: with 100000 the reads ask
            // for 65536 and then 34464. End of file or a read error keeps what was read so far.
            const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
            const ssize_t got = ::read(fd, buffer, want);
            if (got <= 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return bytes;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes fails here instead of looping forever.
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace lumicord
