// What a user is told when the capture device cannot be opened, most often for want of the
// capture rights: the reason and how to get the rights. The desktop program's note (each line
// translated) and lumicord-cli print the same text.
#pragma once

#include <string>

namespace lumicord {

// The reason line: %1 the capture device, %2 why it failed.
inline constexpr const char* kCaptureFailedText = "Cannot capture on %1: %2";
// How to get the rights for a program run from its build or an unpacked folder ...
inline constexpr const char* kCaptureSetcapText =
    "Run Lumicord as root, or give it the capture rights once:";
// ... and for one installed from its package, whose group holds them.
inline constexpr const char* kCaptureGroupText =
    "Members of the group lumicord have the capture rights. Join it, then log out and in again:";

// The command that follows the advice line: setcap on `program`, or joining the group.
std::string CaptureRightsCommand(const std::string& program, bool installed);

// The whole explanation in English for capture device `device` (empty: "the adapter") that
// failed with `why`; `program` is the executable, `installed` whether it came from the package.
std::string CaptureFailureText(const std::string& device, const std::string& why,
                               const std::string& program, bool installed);

} // namespace lumicord
