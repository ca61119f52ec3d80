// The devices found since the list was last cleared, one record per MAC, in the order found.
// The list holds at most a fixed number of devices, so that a burst of forged or stormy
// replies with ever new source addresses cannot grow it (and the store behind it) without end.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "records/ApDiscoverStu.h"

namespace lumicord {

// More devices than any segment a batch is run on holds; about 16 MB of records.
constexpr std::size_t kMaxDevices = 65536;

class CDeviceList {
public:
    explicit CDeviceList(std::size_t capacity = kMaxDevices) : m_capacity(capacity) {}

    // Appends `device` unless its MAC is listed or the list is full, then hands it to `enter`
    // while still holding the lock, so that a Clear waits for an entry in progress. False for
    // a known MAC and when full (the device is then counted as refused).
    bool AddIfNew(const ap_discover_stu& device,
                  const std::function<void(const ap_discover_stu&)>& enter);
    void Clear();
    std::vector<ap_discover_stu> Snapshot() const;
    std::size_t Count() const;
    // Replies of unknown devices turned away because the list was full, since the last Clear.
    std::size_t Refused() const;
    std::size_t Capacity() const { return m_capacity; }

private:
    mutable std::mutex m_lock;
    std::vector<ap_discover_stu> m_devices;
    std::unordered_set<std::string> m_macs;
    std::size_t m_capacity;
    std::size_t m_refused = 0;
};

} // namespace lumicord
