// The record of one discovered device, made from its discovery reply.
#pragma once

#include <string>

#include "link/LinkFrame.h"
#include "records/ApDiscoverStu.h"

namespace lumicord {

// `mac` and `foundTime` and the four texts of the reply's dev_info, each field zero padded and
// cut to leave its NUL, so that a reply whose fields lack one cannot make a text run on.
ap_discover_stu DiscoveredDevice(const std::string& mac, const std::string& foundTime,
                                 const LinkFrame& reply);

// False for a source address no device can have: a group address (broadcast or multicast),
// all zeros, or the adapter's own. A reply from one is not a device, and sending to it would
// reach every station on the segment.
bool IsDeviceAddress(const MacAddress& source, const MacAddress& adapterMac);

} // namespace lumicord
