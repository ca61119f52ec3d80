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

} // namespace lumicord
