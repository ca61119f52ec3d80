/*
 * Keeps one row per discovered device in a database file that Open rebuilds at the start of each
 * run and the destructor deletes. Every public method takes the recursive lock `m_lock`, opens a
 * query or statement, reads or writes, and closes the recordset before returning. Status writes
 * store a code and its translated text side by side. Reads turn the three operation codes into one
 * DeviceResult through CombineStatuses. Open must run first: until it connects,
 * `m_database.IsConnected()` is false and every operation fails.
 */
#include "records/CSqlManagement.h"

#include <cstring>
#include <filesystem>
#include <memory>

#include "base/DiagnosticLog.h"
#include "base/LanguageTables.h"
#include "platform/FixedField.h"
#include "platform/TextConversion.h"
#include "records/ApInfoRow.h"
#include "records/ApInfoText.h"
#include "records/StoreLeftover.h"

namespace lumicord {
namespace {
constexpr const char* kProvider = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";
constexpr int kStatementAttempts = 3;

constexpr const char* kCreateTable =
    "CREATE TABLE ap_info(ID Counter,result char(4),mac char(18),ap_para_status int,"
    "ap_para_status_str char(33),ap_logo_status int,ap_logo_status_str char(33),"
    "ap_antitheft_status int,ap_antitheft_status_str char(33),ap_date char(33),ap_ssid2 "
    "char(33),ap_ssid5 char(33),ap_wpakey2 char(64),ap_wpakey5 char(64))";
// Every row operation looks its device up by MAC.
constexpr const char* kCreateMacIndex = "CREATE INDEX ap_info_mac ON ap_info(mac)";
// MAC and filter texts are bound to the ? marks, never written into the statement.
constexpr const char* kSelectDevice = "select * from ap_info where mac=?";
constexpr const char* kSelectAll = "select * from ap_info ";
constexpr const char* kUpdateResult = "update ap_info set result=? where mac=?";
constexpr const char* kWhereMacContains = " where ap_info.mac like ? escape '\\'";
constexpr const char* kSelectWireless = "select * from ap_info  where mac=?";
constexpr const char* kDeleteAll = "delete * from ap_info";
constexpr const char* kResetStatuses =
    "UPDATE ap_info SET ap_antitheft_status = 0,ap_antitheft_status_str = '',ap_logo_status = "
    "0,ap_logo_status_str = '',ap_para_status = 0,ap_para_status_str = '',result = ''";
constexpr const char16_t* kOpenFailedText = u"Failed to open database, unable to get data.";

// `width` is the full array size taken with sizeof at each call, so the text is read only within
// the fixed field.
std::u16string WideField(const char* field, std::size_t width) {
    return Utf8ToUtf16(FieldText(field, width));
}

} // namespace

CSqlManagement::CSqlManagement(std::string databasePath)
    : m_databasePath(std::move(databasePath)), m_connectionString(kProvider + m_databasePath) {}

// The lock is recursive because this method holds it while ExecuteWithRetry takes it again for
// each statement.
std::optional<std::string> CSqlManagement::Open() {
    std::lock_guard lock(m_lock);
    m_recordset.CloseQuery();
    m_database.Disconnect();
    // An earlier run that was killed left its file; one that is not a store of ours is kept.
    m_setAsidePath = SetAsideUnreadableStore(m_databasePath);
    if (!m_setAsidePath.empty())
        WriteDiagnosticLine(__PRETTY_FUNCTION__, kDiagnosticError, __LINE__,
                            "%s could not be read as a result store; kept as %s",
                            m_databasePath.c_str(), m_setAsidePath.c_str());
    // Runs after the set-aside step, so only a file judged to be our own store, or its companion
    // files, is removed here.
    DeleteStoreFiles(m_databasePath);
    std::error_code ec;
    // If the path could not be cleared (a folder stands there, say), creation is skipped and the
    // Connect below fails, so the caller gets the error text.
    if (!std::filesystem::exists(m_databasePath, ec) &&
        m_database.CreateDatabaseFile(m_connectionString) &&
        m_database.Connect(m_connectionString)) {
        ExecuteWithRetry(kCreateTable);
        ExecuteWithRetry(kCreateMacIndex);
        // Disconnects after building the schema, so both a new file and a failed creation reach
        // the same final Connect.
        m_database.Disconnect();
    }
    const bool connected = m_database.Connect(m_connectionString);
    // The recordset is bound even when the connection failed, so later calls fail on IsConnected
    // rather than on an unbound recordset.
    m_recordset.BindConnection(m_database);
    if (!connected)
        return Utf16ToUtf8(TranslateText(std::u16string_view(kOpenFailedText)));
    return std::nullopt;
}

// The files are deleted after the lock is released and the connection is closed.
CSqlManagement::~CSqlManagement() {
    {
        std::lock_guard lock(m_lock);
        m_recordset.CloseQuery();
        m_database.Disconnect();
    }
    DeleteStoreFiles(m_databasePath);
}

// The caller must already hold `m_lock`, because the recordset is shared by every method.
bool CSqlManagement::OpenDevice(const std::string& mac) {
    return m_database.IsConnected() && m_recordset.OpenQuery(kSelectDevice, {Utf8ToUtf16(mac)});
}

// Every field is converted before the lock is taken, so the locked section holds only database
// work.
bool CSqlManagement::AddDevice(ap_discover_stu device) {
    const std::u16string mac = WideField(device.mac, sizeof device.mac);
    const std::u16string date = WideField(device.found_time, sizeof device.found_time);
    const std::u16string ssid2 = WideField(device.ssid2, sizeof device.ssid2);
    const std::u16string ssid5 = WideField(device.ssid5, sizeof device.ssid5);
    const std::u16string wpakey2 = WideField(device.wpakey2, sizeof device.wpakey2);
    const std::u16string wpakey5 = WideField(device.wpakey5, sizeof device.wpakey5);
    const std::u16string waiting = OperateStatusText(WaitOperate);
    std::lock_guard lock(m_lock);
    if (!m_database.IsConnected() || !m_recordset.OpenQuery(kSelectDevice, {mac}))
        return false;
    // A MAC that already has a row gets that row edited, so finding a device twice leaves one row
    // with all three statuses back at WaitOperate. The `result` column is not written here.
    if (m_recordset.CountRows() != 0)
        m_recordset.BeginEditRow();
    else
        m_recordset.BeginNewRow();
    m_recordset.WriteText("mac", mac);
    m_recordset.WriteInt("ap_para_status", WaitOperate);
    m_recordset.WriteText("ap_para_status_str", waiting);
    m_recordset.WriteInt("ap_logo_status", WaitOperate);
    m_recordset.WriteText("ap_logo_status_str", waiting);
    m_recordset.WriteInt("ap_antitheft_status", WaitOperate);
    m_recordset.WriteText("ap_antitheft_status_str", waiting);
    m_recordset.WriteText("ap_date", date);
    m_recordset.WriteText("ap_ssid2", ssid2);
    m_recordset.WriteText("ap_ssid5", ssid5);
    m_recordset.WriteText("ap_wpakey2", wpakey2);
    m_recordset.WriteText("ap_wpakey5", wpakey5);
    m_recordset.CommitRow();
    m_recordset.CloseQuery();
    return true;
}

bool CSqlManagement::WriteStatus(const std::string& mac, int code, const char* codeField,
                                 const char* textField) {
    // The text is in the current language at the moment of writing; rows written before a language
    // change keep their old text.
    const std::u16string text = OperateStatusText(code);
    std::lock_guard lock(m_lock);
    if (!OpenDevice(mac))
        return false;
    // Returns false when the MAC has no row; no row is created.
    const bool found = m_recordset.CountRows() > 0;
    if (found) {
        m_recordset.BeginEditRow();
        m_recordset.WriteInt(codeField, code);
        m_recordset.WriteText(textField, text);
        m_recordset.CommitRow();
    }
    m_recordset.CloseQuery();
    return found;
}

bool CSqlManagement::SetParaStatus(const std::string& mac, int code) {
    return WriteStatus(mac, code, "ap_para_status", "ap_para_status_str");
}

bool CSqlManagement::SetLogoStatus(const std::string& mac, int code) {
    return WriteStatus(mac, code, "ap_logo_status", "ap_logo_status_str");
}

bool CSqlManagement::SetAntiTheftStatus(const std::string& mac, int code) {
    return WriteStatus(mac, code, "ap_antitheft_status", "ap_antitheft_status_str");
}

bool CSqlManagement::SetResult(const std::string& mac, int result) {
    std::lock_guard lock(m_lock);
    if (!OpenDevice(mac))
        return false;
    const bool found = m_recordset.CountRows() > 0;
    if (found) {
        m_recordset.BeginEditRow();
        // Stored as decimal text in the char(4) column; for example, 12 becomes "12".
        m_recordset.WriteText("result", Utf8ToUtf16(std::to_string(result)));
        m_recordset.CommitRow();
    }
    m_recordset.CloseQuery();
    return found;
}

int CSqlManagement::SetResults(const std::vector<std::pair<std::string, int>>& results) {
    std::lock_guard lock(m_lock);
    if (!m_database.IsConnected())
        return 0;
    // When BEGIN fails, each update commits on its own and COMMIT is skipped. An empty list runs
    // only BEGIN and COMMIT and returns 0.
    const bool inTransaction = m_database.RunStatement("BEGIN");
    int found = 0;
    for (const auto& [mac, result] : results) {
        const SqlParameters parameters = {Utf8ToUtf16(std::to_string(result)), Utf8ToUtf16(mac)};
        // Only updates that changed a row are counted, so a MAC with no row adds nothing.
        if (m_database.RunStatement(kUpdateResult, parameters) && m_database.RecordsAffected() > 0)
            ++found;
    }
    if (inTransaction)
        m_database.RunStatement("COMMIT");
    return found;
}

DeviceResult CSqlManagement::GetDeviceResult(const std::string& mac) {
    int para = 0;
    int logo = 0;
    int antiTheft = 0;
    {
        std::lock_guard lock(m_lock);
        if (!OpenDevice(mac))
            return ResultNotStarted;
        if (m_recordset.CountRows() > 0) {
            m_recordset.ReadInt("ap_para_status", para);
            m_recordset.ReadInt("ap_logo_status", logo);
            m_recordset.ReadInt("ap_antitheft_status", antiTheft);
        }
        m_recordset.CloseQuery();
    }
    return CombineStatuses(para, logo, antiTheft);
}

// The caller holds `m_lock`. The status columns are read directly only when no rows are kept;
// otherwise they come from the full row.
bool CSqlManagement::ReadListing(const std::string& sql, const SqlParameters& parameters,
                                 DeviceCounts& counts, std::list<ap_info_stu>* rows) {
    if (!m_database.IsConnected() || !m_recordset.OpenQuery(sql, parameters))
        return false;
    counts.rows = m_recordset.CountRows();
    for (int i = 0; i < counts.rows; ++i) {
        int para = 0;
        int logo = 0;
        int antiTheft = 0;
        if (rows != nullptr) {
            const ap_info_stu& row = rows->emplace_back(ReadDeviceRow(m_recordset));
            para = row.para_status;
            logo = row.logo_status;
            antiTheft = row.antitheft_status;
        } else {
            m_recordset.ReadInt("ap_para_status", para);
            m_recordset.ReadInt("ap_logo_status", logo);
            m_recordset.ReadInt("ap_antitheft_status", antiTheft);
        }
        // Rows that are in progress or not started count only toward `rows`.
        const DeviceResult result = CombineStatuses(para, logo, antiTheft);
        if (result == ResultSuccess)
            ++counts.success;
        else if (result == ResultFailed)
            ++counts.failed;
        m_recordset.NextRow();
    }
    m_recordset.CloseQuery();
    return true;
}

std::optional<DeviceListing> CSqlManagement::ListDevices(int sortKey, bool ascending,
                                                         const std::u16string& macFilter) {
    // Only these two fixed column names can enter the SQL text; any other key returns nothing
    // before the lock is taken.
    const char* column = sortKey == SortByMac      ? "mac"
                         : sortKey == SortByResult ? "result"
                                                   : nullptr;
    if (column == nullptr)
        return std::nullopt;
    std::string sql = kSelectAll;
    SqlParameters parameters;
    // The filter is bound to the ? mark. For example, SortByMac, ascending and the filter "A1"
    // give "select * from ap_info  where ap_info.mac like ? escape '\' order by ap_info.mac asc".
    if (!macFilter.empty()) {
        sql += kWhereMacContains;
        parameters.emplace_back(ContainsPattern(macFilter));
    }
    sql += std::string(" order by ap_info.") + column + (ascending ? " asc" : " desc");
    DeviceListing listing;
    std::lock_guard lock(m_lock);
    if (!ReadListing(sql, parameters, listing.counts, &listing.rows))
        return std::nullopt;
    return listing;
}

DeviceCounts CSqlManagement::CountDevices() {
    DeviceCounts counts;
    std::lock_guard lock(m_lock);
    // On failure the counts are returned as all zero, so partial counts never reach the caller.
    if (!ReadListing(kSelectAll, {}, counts, nullptr))
        return {};
    return counts;
}

std::optional<ap_info_stu> CSqlManagement::FindDevice(const std::string& mac) {
    std::optional<ap_info_stu> row;
    std::lock_guard lock(m_lock);
    if (!OpenDevice(mac))
        return std::nullopt;
    // If several rows share the MAC, only the first is read.
    if (m_recordset.CountRows() > 0)
        row = ReadDeviceRow(m_recordset);
    m_recordset.CloseQuery();
    return row;
}

bool CSqlManagement::GetDeviceWireless(ap_info_stu& row, const std::u16string& mac) {
    // The row is zeroed first, so a caller sees zeros after a failure or when there is no row. The
    // method still returns true when the query opened but found no rows.
    std::memset(&row, 0, sizeof row);
    std::lock_guard lock(m_lock);
    if (!m_database.IsConnected())
        return false;
    // An empty MAC reads the first row of the whole table.
    const bool opened = mac.empty() ? m_recordset.OpenQuery(kSelectAll)
                                    : m_recordset.OpenQuery(kSelectWireless, {mac});
    if (!opened)
        return false;
    if (m_recordset.CountRows() > 0)
        row = ReadWirelessRow(m_recordset);
    m_recordset.CloseQuery();
    return true;
}

bool CSqlManagement::DeleteAll() {
    return ExecuteWithRetry(kDeleteAll);
}

bool CSqlManagement::ResetStatuses() {
    return ExecuteWithRetry(kResetStatuses);
}

bool CSqlManagement::ExecuteWithRetry(const std::string& sql) {
    // The lock is taken per attempt, so other threads may run between attempts. The retries follow
    // each other with no delay.
    for (int attempt = 0; attempt < kStatementAttempts; ++attempt) {
        std::lock_guard lock(m_lock);
        if (m_database.IsConnected() && m_database.RunStatement(sql))
            return true;
    }
    return false;
}

} // namespace lumicord
