/*
 * Builds the stored record of a discovered device from its reply's dev_info texts, and screens
 * source addresses before a reply counts as a device.
 */
#include "link/DiscoveredDevice.h"

#include <algorithm>
#include <cstring>

namespace lumicord {
namespace {

template <std::size_t N> void PutText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

} // namespace

ap_discover_stu DiscoveredDevice(const std::string& mac, const std::string& foundTime,
                                 const LinkFrame& reply) {
    const DevInfoTexts texts = DecodeDevInfo(reply);
    ap_discover_stu device;
    PutText(device.mac, mac);
    PutText(device.found_time, foundTime);
    PutText(device.ssid2, texts.ssid2);
    PutText(device.ssid5, texts.ssid5);
    PutText(device.wpakey2, texts.wpakey2);
    PutText(device.wpakey5, texts.wpakey5);
    return device;
}

bool IsDeviceAddress(const MacAddress& source, const MacAddress& adapterMac) {
    // The low bit of the first octet marks a group address; ff:ff:ff:ff:ff:ff has it set, so
    // broadcast is caught here too.
    const bool group = (source[0] & 0x01) != 0;
    const bool zero = source == MacAddress{};
    return !group && !zero && source != adapterMac;
}

} // namespace lumicord
