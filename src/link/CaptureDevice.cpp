// Finds the pcap device that belongs to an adapter.
#include <pcap/pcap.h>

#include <algorithm>
#include <cstring>

#include "link/LocalAdapter.h"
#include "platform/FixedField.h"
#include "platform/SystemMessage.h"

namespace lumicord {

// Appends to names without clearing it first; a device without a name is listed as an empty
// string.
bool ListPcapDevices(std::vector<std::string>& names) {
    char errbuf[PCAP_ERRBUF_SIZE] = {};
    pcap_if_t* devices = nullptr;
    if (pcap_findalldevs(&devices, errbuf) != 0)
        return false;
    for (pcap_if_t* device = devices; device != nullptr; device = device->next)
        names.emplace_back(device->name != nullptr ? device->name : "");
    pcap_freealldevs(devices);
    return true;
}

// Takes the first listed name containing the adapter name as a substring, copied NUL-terminated
// and cut to kCaptureDeviceNameSize - 1 bytes; deviceName is untouched when nothing matches.
bool FindCaptureDevice(const local_adapter_stu& adapter, char (&deviceName)[kCaptureDeviceNameSize],
                       const CaptureDeviceLister& lister) {
    std::vector<std::string> names;
    // A listing failure shows a system message; no match returns false silently.
    if (!lister(names)) {
        ShowSystemMessage("pcap_findalldevs error");
        return false;
    }
    const std::string adapterName(FieldText(adapter.adapter_name));
    // An empty adapter name is found in every name, so the first listed device would win.
    for (const std::string& name : names) {
        if (name.find(adapterName) == std::string::npos)
            continue;
        std::memset(deviceName, 0, kCaptureDeviceNameSize);
        std::memcpy(deviceName, name.data(), std::min(name.size(), kCaptureDeviceNameSize - 1));
        return true;
    }
    return false;
}

} // namespace lumicord
