// What a user is told when the capture device cannot be opened, most often for want of the
// capture rights: the reason and how to grant the rights. The desktop program's note and
// lumicord-cli print the same text.
#pragma once

#include <string>

namespace lumicord {

// The explanation for capture device `device` (empty: "the adapter") that failed with `why`,
// with the setcap line for the executable `program`.
std::string CaptureFailureText(const std::string& device, const std::string& why,
                               const std::string& program);

} // namespace lumicord
