// The device result store: one row per device found in this run, keyed by its MAC text, with
// what discovery reported and the status of each operation pushed to it. Every operation holds
// the store's one lock for its whole database work, so any thread may call it.
#pragma once

#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/ApDiscoverStu.h"
#include "records/ApInfoStu.h"
#include "records/CADODatabase.h"
#include "records/CADORecordset.h"
#include "records/OperateStatus.h"

namespace lumicord {

// The store's file in the program directory.
constexpr const char* kStoreFileName = "data.mdb";

enum SortKey : int {
    SortByMac = 2,
    SortByResult = 3,
};

// How many rows the store holds, and how many of them have a combined result of success and
// of failure.
struct DeviceCounts {
    int rows = 0;
    int success = 0;
    int failed = 0;
};

// The rows of one listing, in the order asked for, with their counts.
struct DeviceListing {
    std::list<ap_info_stu> rows;
    DeviceCounts counts;
};

class CSqlManagement {
public:
    // A store in `databasePath`; nothing is opened until Open.
    explicit CSqlManagement(std::string databasePath);
    virtual ~CSqlManagement();
    CSqlManagement(const CSqlManagement&) = delete;
    CSqlManagement& operator=(const CSqlManagement&) = delete;

    // Makes a fresh store file (an earlier one is deleted first, and the file again at
    // destruction) and connects to it. Nothing when it is open; otherwise the text to show
    // the user, in the current language. A store that could not open stays usable: every
    // operation on it fails. A file found there that is not a readable store of ours (a run
    // killed while writing it, or some other file) is moved aside rather than deleted.
    [[nodiscard]] std::optional<std::string> Open();
    // Where the last Open moved such a file; empty when it moved none.
    const std::string& SetAsidePath() const { return m_setAsidePath; }

    bool AddDevice(ap_discover_stu device);
    bool SetParaStatus(const std::string& mac, int code);
    bool SetLogoStatus(const std::string& mac, int code);
    bool SetAntiTheftStatus(const std::string& mac, int code);
    bool SetResult(const std::string& mac, int result);
    // SetResult for several devices in one transaction: one commit instead of one per device.
    // Returns how many of them had a row.
    int SetResults(const std::vector<std::pair<std::string, int>>& results);
    DeviceResult GetDeviceResult(const std::string& mac);
    // The rows whose MAC contains `macFilter` (all when it is empty), ordered by `sortKey`
    // (SortByMac or SortByResult), with their counts. Nothing when the store cannot be read or
    // the key is neither.
    std::optional<DeviceListing> ListDevices(int sortKey, bool ascending,
                                             const std::u16string& macFilter = {});
    // The counts over all rows; all zero when the store cannot be read.
    DeviceCounts CountDevices();
    // The row of `mac`; nothing when there is none or the store cannot be read.
    std::optional<ap_info_stu> FindDevice(const std::string& mac);
    bool GetDeviceWireless(ap_info_stu& row, const std::u16string& mac);
    bool DeleteAll();
    bool ResetStatuses();
    // Runs `sql` up to three times, taking the lock for each attempt; true at the first success.
    bool ExecuteWithRetry(const std::string& sql);

    const std::string& DatabasePath() const { return m_databasePath; }

private:
    // Opens the rows of `mac` into the recordset; the caller holds the lock.
    bool OpenDevice(const std::string& mac);
    // Runs the listing `sql` and counts its rows, keeping them in `rows` when given.
    bool ReadListing(const std::string& sql, const SqlParameters& parameters, DeviceCounts& counts,
                     std::list<ap_info_stu>* rows);
    bool WriteStatus(const std::string& mac, int code, const char* codeField,
                     const char* textField);

    CADORecordset m_recordset;
    CADODatabase m_database;
    std::recursive_mutex m_lock;
    std::string m_databasePath;
    std::string m_connectionString;
    std::string m_setAsidePath;
};

} // namespace lumicord
