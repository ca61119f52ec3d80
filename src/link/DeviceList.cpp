/*
 * Guards the device list with one lock: a MAC set rejects repeats, the vector keeps the order
 * found, and a counter records refusals once capacity is reached.
 */
#include "link/DeviceList.h"

#include <cstring>

namespace lumicord {

bool CDeviceList::AddIfNew(const ap_discover_stu& device,
                           const std::function<void(const ap_discover_stu&)>& enter) {
    // The key stops at the first NUL or the field width, so an unterminated field still gives a
    // bounded key.
    std::string mac(device.mac, strnlen(device.mac, sizeof device.mac));
    std::lock_guard lock(m_lock);
    // The known-MAC test comes first, so a repeat never counts as refused.
    if (m_macs.count(mac) != 0)
        return false;
    if (m_devices.size() >= m_capacity) {
        ++m_refused;
        return false;
    }
    m_macs.insert(std::move(mac));
    m_devices.push_back(device);
    enter(m_devices.back());
    return true;
}

void CDeviceList::Clear() {
    std::lock_guard lock(m_lock);
    m_devices.clear();
    m_macs.clear();
    m_refused = 0;
}

std::vector<ap_discover_stu> CDeviceList::Snapshot() const {
    std::lock_guard lock(m_lock);
    return m_devices;
}

std::size_t CDeviceList::Count() const {
    std::lock_guard lock(m_lock);
    return m_devices.size();
}

std::size_t CDeviceList::Refused() const {
    std::lock_guard lock(m_lock);
    return m_refused;
}

} // namespace lumicord
