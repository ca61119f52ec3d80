#include "platform/CaptureRights.h"

namespace lumicord {

std::string CaptureFailureText(const std::string& device, const std::string& why,
                               const std::string& program) {
    return "Cannot capture on " + (device.empty() ? std::string("the adapter") : device) + ": " +
           why +
           "\n\nRun Lumicord as root, or give it the capture rights once:\n"
           "sudo setcap cap_net_raw,cap_net_admin+eip " +
           program;
}

} // namespace lumicord
