// The discovered-device record made from a discovery reply: the texts of a well-formed reply
// as they stand, and no field of a hostile one running into the next.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "link/DiscoveredDevice.h"

using namespace lumicord;

namespace {

// Takes the text up to the first NUL, or all N bytes when there is none, so an unterminated field
// is never read past its end.
template <std::size_t N> std::string Text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// True when the field holds a NUL anywhere within its N bytes.
template <std::size_t N> bool Terminated(const char (&field)[N]) {
    return std::memchr(field, 0, N) != nullptr;
}

} // namespace

TEST(DiscoveredDevice, WellFormedReplyGivesItsTextsAsTheyStand) {
    LinkFrame reply = EmptyFrame();
    EncodeDevInfo(reply, {"Lab-2G", "Lab-5G", std::string(65, 'k'), ""});
    // Bytes after a field's NUL are not part of its text.
    reply.dev_info[kDevInfoSsid2Offset + 20] = 'z';
    const ap_discover_stu device =
        DiscoveredDevice("02:00:00:00:00:07", "2026-12-12 21:30:00", reply);
    EXPECT_EQ(Text(device.mac), "02:00:00:00:00:07");
    EXPECT_EQ(Text(device.found_time), "2026-12-12 21:30:00");
    EXPECT_EQ(Text(device.ssid2), "Lab-2G");
    EXPECT_EQ(Text(device.ssid5), "Lab-5G");
    // A 65-character key comes through whole.
    EXPECT_EQ(Text(device.wpakey2), std::string(65, 'k'));
    EXPECT_EQ(Text(device.wpakey5), "");
    EXPECT_EQ(device.ssid2[20], '\0');
}

TEST(DiscoveredDevice, FieldsWithoutNulAreCutToLeaveOne) {
    LinkFrame reply = EmptyFrame();
    // No field in dev_info has a NUL, and ssid5 starts with 'y', so any field that ran over its
    // end would pick up that 'y'.
    std::memset(reply.dev_info, 'x', kDevInfoSize);
    reply.dev_info[kDevInfoSsid5Offset] = 'y';
    const ap_discover_stu device =
        DiscoveredDevice(std::string(40, 'm'), std::string(40, 't'), reply);
    EXPECT_TRUE(Terminated(device.mac));
    EXPECT_TRUE(Terminated(device.found_time));
    EXPECT_TRUE(Terminated(device.ssid2));
    EXPECT_TRUE(Terminated(device.ssid5));
    EXPECT_TRUE(Terminated(device.wpakey2));
    EXPECT_TRUE(Terminated(device.wpakey5));
    // ssid2 stops at 33 characters and a NUL, before ssid5's bytes begin.
    EXPECT_EQ(std::strlen(device.ssid2), 33u); // not into ssid5's 'y'
    EXPECT_EQ(Text(device.ssid5), "y" + std::string(32, 'x'));
    EXPECT_EQ(std::strlen(device.wpakey2), 65u);
    EXPECT_EQ(std::strlen(device.wpakey5), 65u);
    EXPECT_EQ(std::strlen(device.mac), 17u);
}

// Broadcast, multicast (first byte odd, as in 01, 33 and 03), all zeros and the adapter's own
// address are not devices; individual addresses, local (02) or universal (00:1a), are.
TEST(DiscoveredDevice, OnlyAnIndividualAddressOtherThanTheAdaptersIsADevice) {
    const MacAddress adapter = {0x02, 0x4c, 0x4d, 0x00, 0x00, 0x01};
    const struct {
        MacAddress source;
        bool device;
    } cases[] = {
        {{0x02, 0x00, 0x00, 0x00, 0x00, 0x01}, true},
        {{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}, true},
        {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, false},
        {{0x01, 0x00, 0x5e, 0x7f, 0x00, 0x01}, false},
        {{0x33, 0x33, 0x00, 0x00, 0x00, 0x01}, false},
        {{0x03, 0x00, 0x00, 0x00, 0x00, 0x00}, false},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, false},
        {adapter, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDeviceAddress(c.source, adapter), c.device) << MacText(c.source);
}
