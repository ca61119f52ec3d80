// Following a batch as the devices page does: every second each selected device's combined
// result is read and stored, and every 3 seconds the batch ends once 15 seconds have passed or
// every selected device has a final result. Only the selected devices count: a result that
// another device on the segment reports, in the batch or not, never ends it. The page runs the
// steps on its own timers; OnSecond runs them on one clock for callers without a window.
#pragma once

#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "records/ApInfoStu.h"
#include "records/OperateStatus.h"

namespace lumicord {

class CSqlManagement;

using DeviceResultSeen = std::function<void(const std::string& mac, DeviceResult result)>;

class CBatchProgress {
public:
    CBatchProgress(CSqlManagement& store, std::vector<std::string> macs);

    // Reads and stores the combined result of each selected device, in list order, and hands
    // each to `seen` when given. The results come from one listing of the store, and a result
    // is written only when it differs from the one this batch wrote last, so a poll of a
    // thousand devices does not make two thousand queries and a thousand commits.
    void PollResults(const DeviceResultSeen& seen = {});
    // True when every selected device has a final result (success or failure), read from one
    // listing of the store.
    bool AllSelectedFinal();
    // Three more seconds of the batch. True once the batch is over.
    bool OnEndCheck();

    // One second of the batch has passed: the steps on their periods. True once over.
    bool OnSecond();

    int BatchSeconds() const { return m_batchSeconds; }
    const std::vector<std::string>& Macs() const { return m_macs; }

private:
    // The combined result of each selected device, in list order; not started without a row.
    std::vector<DeviceResult> SelectedResults(std::vector<bool>* hasRow = nullptr);

    CSqlManagement& m_store;
    std::vector<std::string> m_macs;
    std::unordered_map<std::string, DeviceResult> m_written; // result last stored per MAC
    int m_seconds = 0;
    int m_batchSeconds = 0;
};

constexpr int kBatchEndSeconds = 15;

// The rows of a listing by their MAC text.
std::unordered_map<std::string, const ap_info_stu*> RowsByMac(const std::list<ap_info_stu>& rows);

} // namespace lumicord
