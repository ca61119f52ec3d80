// What the pages work with: the discovery manager and the result store of the application,
// the folders they read from and write into, and the length of their timers' second (tests
// shorten it).
#pragma once

#include <chrono>
#include <string>

namespace lumicord {

class AcTransmitManage;
class CSqlManagement;

struct CPageServices {
    AcTransmitManage* manager = nullptr;
    CSqlManagement* store = nullptr;
    std::chrono::milliseconds second{1000};
    // Both end in '/'. The program directory holds what the pages only read (the workbook
    // template); the data folder receives what they write (Modify*/, the saved templates).
    std::string programDirectory{};
    std::string dataFolder{};

    // A timer period of `seconds` of the pages' seconds, in milliseconds.
    int Period(int seconds) const { return static_cast<int>(second.count()) * seconds; }
    bool Valid() const { return manager != nullptr && store != nullptr; }
};

} // namespace lumicord
