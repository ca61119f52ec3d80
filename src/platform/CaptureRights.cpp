/*
 * Builds the English explanation shown when capture cannot be opened: the reason line, then the
 * advice line and command for either a package install or a loose program.
 */
#include "platform/CaptureRights.h"

namespace lumicord {

std::string CaptureRightsCommand(const std::string& program, bool installed) {
    return installed ? std::string("sudo adduser \"$USER\" lumicord")
                     : "sudo setcap cap_net_raw,cap_net_admin+eip " + program;
}

std::string CaptureFailureText(const std::string& device, const std::string& why,
                               const std::string& program, bool installed) {
    // Filled in one pass, so a "%2" in the device's name is not taken for the reason.
    const std::string pattern = kCaptureFailedText;
    const std::size_t first = pattern.find("%1");
    const std::size_t second = pattern.find("%2");
    std::string text = pattern.substr(0, first);
    text.append(device.empty() ? std::string("the adapter") : device);
    // Copies the text between the two markers; for "Cannot capture on %1: %2", first is 18 and
    // second is 22, so the 2 characters ": " are copied.
    text.append(pattern, first + 2, second - first - 2);
    text.append(why);
    text.append(pattern, second + 2);
    text.append("\n\n");
    text.append(installed ? kCaptureGroupText : kCaptureSetcapText);
    text.push_back('\n');
    text.append(CaptureRightsCommand(program, installed));
    return text;
}

} // namespace lumicord
