// Whole-file reads and whole-buffer writes over POSIX descriptors.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumicord {

// At most `maxBytes` of the regular file `path`; empty when it is missing, unreadable or not a
// regular file (opened non-blocking, so a FIFO in its place cannot hang the caller).
std::string ReadRegularFile(const std::string& path, std::size_t maxBytes);

// Writes all of `bytes` to `fd`, going on after interrupted and partial writes. False when a
// write fails (errno says why) or writes nothing.
bool WriteAll(int fd, std::string_view bytes);

} // namespace lumicord
