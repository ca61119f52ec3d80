/*
 * Checks CaptureFailureText against fixed texts. The first line names the device and the reason,
 * and an empty device name reads as "the adapter". The advice depends on whether the program is
 * installed: without an install it gives a setcap command for the given program path, and with one
 * it says to join the lumicord group.
 */
#include "platform/CaptureRights.h"

#include <gtest/gtest.h>

namespace lumicord {
namespace {

TEST(CaptureRights, ExplanationNamesTheDeviceTheReasonAndHowToGetTheRights) {
    struct Case {
        const char* device;
        const char* why;
        bool installed;
        const char* expected;
    };
    const Case cases[] = {
        {"ra", "socket: Operation not permitted", false,
         "Cannot capture on ra: socket: Operation not permitted\n\n"
         "Run Lumicord as root, or give it the capture rights once:\n"
         "sudo setcap cap_net_raw,cap_net_admin+eip /opt/l/lumicord"},
        {"ra", "socket: Operation not permitted", true,
         "Cannot capture on ra: socket: Operation not permitted\n\n"
         "Members of the group lumicord have the capture rights. Join it, then log out and in "
         "again:\nsudo adduser \"$USER\" lumicord"},
        // Placeholders inside the device's name or the reason stay as they are.
        {"", "gone %1", false,
         "Cannot capture on the adapter: gone %1\n\n"
         "Run Lumicord as root, or give it the capture rights once:\n"
         "sudo setcap cap_net_raw,cap_net_admin+eip /opt/l/lumicord"},
        {"eth%2", "no %1", true,
         "Cannot capture on eth%2: no %1\n\n"
         "Members of the group lumicord have the capture rights. Join it, then log out and in "
         "again:\nsudo adduser \"$USER\" lumicord"},
    };
    // The expected texts are long and alike, so printing the device and the install flag tells
    // which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(CaptureFailureText(c.device, c.why, "/opt/l/lumicord", c.installed), c.expected)
            << c.device << " " << c.installed;
}

} // namespace
} // namespace lumicord
