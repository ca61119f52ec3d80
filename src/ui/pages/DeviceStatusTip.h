// The tool tip of a device's status image: its three operations' statuses in words, so that the
// user sees why a device failed without opening the logs.
#pragma once

#include <QString>

namespace lumicord {

// One line per operation ("Configuration: Transmit fail", "Logo: ...", "Anti-Theft
// Protection: ..."), translated.
QString DeviceStatusTip(int paraStatus, int logoStatus, int antiTheftStatus);

} // namespace lumicord
