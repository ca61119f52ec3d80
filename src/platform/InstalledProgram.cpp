/*
 * Only the marker's existence counts; `programDirectory` must end in '/' for the name to join it.
 */
#include "platform/InstalledProgram.h"

#include <unistd.h>

namespace lumicord {

bool IsInstalledProgram(const std::string& programDirectory) {
    return ::access((programDirectory + kInstalledMarkerName).c_str(), F_OK) == 0;
}

} // namespace lumicord
