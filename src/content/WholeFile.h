// Reading a file whole, and replacing a file whole through a temporary file in its folder, so
// a write that fails half-way never leaves a half-written file under the real name.
#pragma once

#include <string>
#include <string_view>

namespace lumicord {

// The bytes of `path`. On failure `failure` holds "Cannot read <path>: <reason>", translated.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& failure);

// Writes `bytes` to a new file beside `path` and renames it over `path` once it is complete.
// On failure the temporary file is removed, `path` keeps what it held before, and `failure`
// holds "Cannot write <path>: <reason>", translated.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& failure);

} // namespace lumicord
