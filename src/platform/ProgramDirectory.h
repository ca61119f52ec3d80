// Folder of the running executable: what the program only reads is found relative to it (what
// it writes goes to the data folder, platform/DataFolder.h).
#pragma once

#include <string>

namespace lumicord {

// Absolute directory of /proc/self/exe, always ending in '/'. Computed once and cached.
const std::string& ProgramDirectory();

// Directory part of `executablePath` up to and including its last '/'; "/" when there is none.
std::string DirectoryOfPath(const std::string& executablePath);

} // namespace lumicord
