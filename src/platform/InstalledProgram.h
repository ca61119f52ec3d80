// An installed program directory (from the package or `cmake --install`) carries a marker file.
// Such a directory is never written to, even by root, and its capture rights come from the
// `lumicord` group rather than from setcap on the binaries.
#pragma once

#include <string>

namespace lumicord {

// The marker's name in the program directory.
inline constexpr const char* kInstalledMarkerName = "installed-program";

// True when `programDirectory` (ending in '/') holds the marker.
bool IsInstalledProgram(const std::string& programDirectory);

} // namespace lumicord
