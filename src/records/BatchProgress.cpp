/*
 * Tracks a batch of selected devices by MAC. Each call to OnSecond reads every row from the store
 * and combines each selected device's statuses into one result. It writes back only the results
 * that changed since the last write, and every third second it checks whether the batch has ended.
 */
#include "records/BatchProgress.h"

#include <cstring>

#include "records/CSqlManagement.h"

namespace lumicord {

std::unordered_map<std::string, const ap_info_stu*> RowsByMac(const std::list<ap_info_stu>& rows) {
    std::unordered_map<std::string, const ap_info_stu*> byMac;
    byMac.reserve(rows.size());
    for (const ap_info_stu& row : rows)
        byMac.emplace(std::string(row.mac, strnlen(row.mac, sizeof row.mac)), &row);
    return byMac;
}

CBatchProgress::CBatchProgress(CSqlManagement& store, std::vector<std::string> macs)
    : m_store(store), m_macs(std::move(macs)) {}

std::vector<DeviceResult> CBatchProgress::SelectedResults(std::vector<bool>* hasRow) {
    // A failed listing reads as empty, so every device reads as not started.
    const DeviceListing listing = m_store.ListDevices(SortByMac, true).value_or(DeviceListing{});
    const auto byMac = RowsByMac(listing.rows);
    std::vector<DeviceResult> results;
    results.reserve(m_macs.size());
    for (const std::string& mac : m_macs) {
        const auto found = byMac.find(mac);
        const bool known = found != byMac.end();
        const ap_info_stu* row = known ? found->second : nullptr;
        results.push_back(
            known ? CombineStatuses(row->para_status, row->logo_status, row->antitheft_status)
                  : ResultNotStarted);
        if (hasRow != nullptr)
            hasRow->push_back(known);
    }
    return results;
}

void CBatchProgress::PollResults(const DeviceResultSeen& seen) {
    std::vector<bool> hasRow;
    const std::vector<DeviceResult> results = SelectedResults(&hasRow);
    std::vector<std::pair<std::string, int>> changed;
    for (std::size_t i = 0; i < m_macs.size(); ++i) {
        // A device without a row reads as not started, and there is no row to write to.
        if (!hasRow[i])
            continue;
        const auto written = m_written.find(m_macs[i]);
        // m_written holds the last result written for each MAC, so an unchanged result causes no
        // store write.
        if (written == m_written.end() || written->second != results[i]) {
            changed.emplace_back(m_macs[i], results[i]);
            m_written[m_macs[i]] = results[i];
        }
    }
    if (!changed.empty())
        m_store.SetResults(changed);
    if (seen)
        for (std::size_t i = 0; i < m_macs.size(); ++i)
            seen(m_macs[i], results[i]);
}

bool CBatchProgress::AllSelectedFinal() {
    for (const DeviceResult result : SelectedResults())
        if (result != ResultSuccess && result != ResultFailed)
            return false;
    return true;
}

bool CBatchProgress::OnEndCheck() {
    m_batchSeconds += 3;
    // Each check stands for three seconds. Once kBatchEndSeconds is reached, the statuses are not
    // read.
    return m_batchSeconds >= kBatchEndSeconds || AllSelectedFinal();
}

bool CBatchProgress::OnSecond() {
    ++m_seconds;
    PollResults();
    return m_seconds % 3 == 0 && OnEndCheck();
}

} // namespace lumicord
