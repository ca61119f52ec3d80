/*
 * Tests CSqlManagement over a Jet store file. Devices are added by MAC, statuses of each kind and
 * a result are written only to the row of that MAC, and listings sort, filter and count the rows.
 * Text columns are kept at fixed widths padded with spaces, while the MAC reads back trimmed.
 * ColumnTexts opens a second connection to the same file to see the stored status and result
 * texts. The last tests cover the file itself: it is recreated over junk at Open and deleted when
 * the store ends, and every call does nothing after a failed Open.
 */
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "StoreDevices.h"
#include "TempFolder.h"
#include "platform/SystemMessage.h"
#include "records/CADODatabase.h"
#include "records/CADORecordset.h"
#include "records/CSqlManagement.h"

using namespace lumicord;

namespace {

// B differs from A only in its last characters, and C sorts before both, which the sort and filter
// tests rely on.
const std::string kMacA = "AA:BB:CC:00:00:01";
const std::string kMacB = "AA:BB:CC:00:00:12";
const std::string kMacC = "11:22:33:44:55:66";

class ResultStore : public testing::Test {
protected:
    // Open yields a failure message and nothing on success, so ASSERT_FALSE means the store
    // opened.
    void SetUp() override { ASSERT_FALSE(m_store.Open()); }

    // The texts of `field` in every row, read over a second connection to the store's file.
    std::vector<std::u16string> ColumnTexts(const char* field) {
        CADODatabase database;
        // This opens a separate Jet 4.0 OLE DB connection, so the stored texts are read back as
        // the file holds them rather than through the store object.
        EXPECT_TRUE(database.Connect("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + m_path));
        CADORecordset rows(database);
        std::vector<std::u16string> texts;
        EXPECT_TRUE(rows.OpenQuery("select * from ap_info order by mac"));
        // The counter and NextRow advance together, so CountRows rows are read in MAC order.
        for (int i = 0; i < rows.CountRows(); ++i, rows.NextRow()) {
            std::u16string text;
            rows.ReadText(field, text);
            texts.push_back(text);
        }
        return texts;
    }

    TempFolder m_folder;
    std::string m_path = m_folder.File("data.mdb");
    CSqlManagement m_store{m_path};
};

TEST_F(ResultStore, EmptyStoreListsNothing) {
    // An empty store still gives a listing; only a failed query gives none.
    const std::optional<DeviceListing> listing = m_store.ListDevices(SortByMac, true);
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->rows.empty());
    EXPECT_EQ(listing->counts.rows, 0);
    EXPECT_EQ(listing->counts.success + listing->counts.failed, 0);
    EXPECT_EQ(m_store.CountDevices().rows, 0);
    // A MAC with no row reads as not started rather than as an error.
    EXPECT_EQ(m_store.GetDeviceResult(kMacA), ResultNotStarted);
    EXPECT_FALSE(m_store.FindDevice(kMacA));
}

TEST_F(ResultStore, SecondAddResetsStatusesAndKeepsOneRow) {
    ASSERT_TRUE(m_store.AddDevice(MakeDevice(kMacA, "Lab", "Lab-5G")));
    EXPECT_TRUE(m_store.SetParaStatus(kMacA, OperateSuccess));
    EXPECT_TRUE(m_store.SetLogoStatus(kMacA, OperateFail));
    EXPECT_TRUE(m_store.SetAntiTheftStatus(kMacA, LockcodeMismatch));
    // With these three statuses, the combined result is failed.
    EXPECT_EQ(m_store.GetDeviceResult(kMacA), ResultFailed);
    // Adding the same MAC again replaces its row: the names are new, and every status goes back to
    // 0.
    ASSERT_TRUE(m_store.AddDevice(MakeDevice(kMacA, "Renamed")));

    const auto rows = AllRows(m_store);
    ASSERT_EQ(rows.size(), 1u);
    const ap_info_stu& row = rows.front();
    EXPECT_STREQ(row.mac, kMacA.c_str()); // trimmed although the column is 18 wide
    // Stored text keeps its space padding up to the column width; the date here is followed by 14
    // spaces.
    EXPECT_STREQ(row.date, ("2026-12-11 09:30:00" + std::string(14, ' ')).c_str());
    EXPECT_EQ(row.para_status + row.logo_status + row.antitheft_status, 0);
    EXPECT_STREQ(row.ssid2, ("Renamed" + std::string(26, ' ')).c_str()); // padded to 33
    EXPECT_STREQ(row.ssid5, "");                                         // empty stays empty
    EXPECT_EQ(m_store.GetDeviceResult(kMacA), ResultNotStarted);
    // The status text column holds the text of status 0, which is 12 characters padded with 21
    // spaces to 33.
    EXPECT_EQ(ColumnTexts("ap_para_status_str"),
              std::vector<std::u16string>{u"Wait operate" + std::u16string(21, u' ')});
}

TEST_F(ResultStore, WritesForAnUnknownMacAddNothing) {
    ASSERT_TRUE(m_store.AddDevice(MakeDevice(kMacA)));
    // These are near misses: another MAC, an empty MAC, one character short, a trailing space, and
    // quote injection text. None of them may match the row or create one.
    const std::string unknown[] = {kMacB, "", "AA:BB:CC:00:00:0", kMacA + " ", "x' or '1'='1"};
    for (const std::string& mac : unknown) {
        EXPECT_FALSE(m_store.SetParaStatus(mac, OperateSuccess)) << mac;
        EXPECT_FALSE(m_store.SetLogoStatus(mac, OperateSuccess)) << mac;
        EXPECT_FALSE(m_store.SetAntiTheftStatus(mac, OperateSuccess)) << mac;
        EXPECT_FALSE(m_store.SetResult(mac, ResultSuccess)) << mac;
        EXPECT_EQ(m_store.GetDeviceResult(mac), ResultNotStarted) << mac;
        EXPECT_FALSE(m_store.FindDevice(mac)) << mac;
    }
    const auto rows = AllRows(m_store);
    ASSERT_EQ(rows.size(), 1u);
    // None of those writes reached the real row.
    EXPECT_EQ(rows.front().para_status, 0);
}

TEST(CombineStatuses, SuccessOfOneKindComesFirst) {
    const struct {
        int para, logo, antiTheft;
        DeviceResult result;
    } cases[] = {
        {2, 0, 0, ResultSuccess},    {0, 2, 0, ResultSuccess},    {2, 2, 0, ResultSuccess},
        {2, 3, 0, ResultFailed},     {3, 5, 2, ResultSuccess},    {1, 0, 0, ResultInProgress},
        {0, 0, 0, ResultNotStarted}, {9, 0, 0, ResultNotStarted}, {0, 0, 6, ResultFailed},
        {4, 5, 0, ResultFailed},     {0, 4, 0, ResultInProgress}, {1, 2, 0, ResultInProgress},
    };
    // Some rows of the table: {2, 0, 0} is success, {2, 3, 0} is failed, {1, 2, 0} is still in
    // progress, {0, 0, 6} is failed, and a para value of 9 counts like 0.
    for (const auto& c : cases)
        EXPECT_EQ(CombineStatuses(c.para, c.logo, c.antiTheft), c.result)
            << c.para << "," << c.logo << "," << c.antiTheft;
}

TEST_F(ResultStore, ListCountsSuccessesAndFailures) {
    for (const std::string& mac : {kMacA, kMacB, kMacC})
        ASSERT_TRUE(m_store.AddDevice(MakeDevice(mac)));
    m_store.SetParaStatus(kMacA, OperateSuccess);
    // TransmitFail is counted as a failure, just as a failed para or logo status is.
    m_store.SetLogoStatus(kMacB, TransmitFail);
    const std::optional<DeviceListing> listing = m_store.ListDevices(SortByMac, true);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->counts.rows, 3);
    EXPECT_EQ(listing->counts.success, 1);
    EXPECT_EQ(listing->counts.failed, 1);
    // CountDevices must give the same counts that a listing carries.
    const DeviceCounts counts = m_store.CountDevices();
    EXPECT_EQ(counts.rows, 3);
    EXPECT_EQ(counts.success, 1);
    EXPECT_EQ(counts.failed, 1);
}

TEST_F(ResultStore, FindDeviceReadsTheRowOfThatMac) {
    for (const std::string& mac : {kMacA, kMacB})
        ASSERT_TRUE(m_store.AddDevice(MakeDevice(mac, "Lab")));
    ASSERT_TRUE(m_store.SetLogoStatus(kMacB, TransmitFail));
    const std::optional<ap_info_stu> row = m_store.FindDevice(kMacB);
    ASSERT_TRUE(row);
    EXPECT_STREQ(row->mac, kMacB.c_str());
    EXPECT_EQ(row->logo_status, TransmitFail);
    EXPECT_EQ(row->para_status, WaitOperate);
    // A status never set reads as WaitOperate, and ssid2 keeps its padding to 33.
    EXPECT_STREQ(row->ssid2, ("Lab" + std::string(30, ' ')).c_str());
}

TEST_F(ResultStore, SortsByMacAndByResultBothWays) {
    for (const std::string& mac : {kMacB, kMacC, kMacA})
        ASSERT_TRUE(m_store.AddDevice(MakeDevice(mac)));
    // The three results are chosen so that sorting by result gives another order than sorting by
    // MAC.
    ASSERT_TRUE(m_store.SetResult(kMacA, ResultInProgress));
    ASSERT_TRUE(m_store.SetResult(kMacB, ResultFailed));
    ASSERT_TRUE(m_store.SetResult(kMacC, ResultNotStarted));
    const struct {
        bool ascending;
        int key;
        std::vector<std::string> macs;
    } cases[] = {
        {true, SortByMac, {kMacC, kMacA, kMacB}},
        {false, SortByMac, {kMacB, kMacA, kMacC}},
        {true, SortByResult, {kMacB, kMacA, kMacC}},
        {false, SortByResult, {kMacC, kMacA, kMacB}},
    };
    // Ascending by MAC puts C first. Ascending by result gives B (failed), A (in progress), C (not
    // started), which is the order of the stored result values.
    for (const auto& c : cases) {
        const std::optional<DeviceListing> listing = m_store.ListDevices(c.key, c.ascending);
        ASSERT_TRUE(listing);
        EXPECT_EQ(Macs(listing->rows), c.macs) << c.ascending << " " << c.key;
    }
    // A sort key past the last known one gives no listing rather than a default order.
    EXPECT_FALSE(m_store.ListDevices(SortByResult + 1, true)); // no such column
}

TEST_F(ResultStore, SetResultsWritesEveryDeviceWithARow) {
    for (const std::string& mac : {kMacB, kMacC, kMacA})
        ASSERT_TRUE(m_store.AddDevice(MakeDevice(mac)));
    // SetResults returns how many rows it wrote: 3 of the 4 pairs, because one MAC has no row.
    EXPECT_EQ(m_store.SetResults({{kMacA, ResultInProgress},
                                  {"02:00:00:00:0F:0F", ResultSuccess},
                                  {kMacB, ResultFailed},
                                  {kMacC, ResultNotStarted}}),
              3);
    std::optional<DeviceListing> listing = m_store.ListDevices(SortByResult, true);
    ASSERT_TRUE(listing);
    EXPECT_EQ(Macs(listing->rows), (std::vector<std::string>{kMacB, kMacA, kMacC}));
    EXPECT_EQ(listing->counts.rows, 3); // the MAC without a row got none
    // The transaction is over: a single write afterwards commits on its own.
    ASSERT_TRUE(m_store.SetResult(kMacC, ResultSuccess));
    listing = m_store.ListDevices(SortByResult, true);
    ASSERT_TRUE(listing);
    // A success for C now sorts first in ascending order, ahead of failed and in progress.
    EXPECT_EQ(Macs(listing->rows), (std::vector<std::string>{kMacC, kMacB, kMacA}));
}

TEST_F(ResultStore, FilterIsASubstringOfTheMac) {
    for (const std::string& mac : {kMacA, kMacB, kMacC})
        ASSERT_TRUE(m_store.AddDevice(MakeDevice(mac)));
    const struct {
        std::u16string filter;
        std::vector<std::string> macs;
    } cases[] = {
        {u"00:0", {kMacA, kMacB}},
        {u"cc:00", {kMacA, kMacB}}, // as case-blind as the MAC comparison of the original engine
        {u"55:66", {kMacC}},
        {u"12", {kMacB}},
        {u"'", {}},
        {u"' or ''='", {}},
        {u"%", {}}, // wildcards in the filter match themselves
        {u"_", {}},
        {u"", {kMacC, kMacA, kMacB}},
    };
    // The filter is matched against the MAC case-blind. An empty filter lists every row. Quotes
    // and the LIKE wildcards % and _ match only themselves, and no MAC contains them, so they give
    // no rows. The row count follows the filter.
    for (const auto& c : cases) {
        const std::optional<DeviceListing> listing = m_store.ListDevices(SortByMac, true, c.filter);
        ASSERT_TRUE(listing);
        EXPECT_EQ(Macs(listing->rows), c.macs);
        EXPECT_EQ(listing->counts.rows, static_cast<int>(c.macs.size()));
    }
}

TEST_F(ResultStore, ResetStatusesAndDeleteAll) {
    for (const std::string& mac : {kMacA, kMacB})
        ASSERT_TRUE(m_store.AddDevice(MakeDevice(mac)));
    m_store.SetParaStatus(kMacA, OperateSuccess);
    m_store.SetLogoStatus(kMacB, TransmitFinish);
    m_store.SetAntiTheftStatus(kMacB, LockcodeMismatch);
    m_store.SetResult(kMacA, ResultSuccess);
    // ResultSuccess is stored as the text 0 padded to four characters, while a row never given a
    // result keeps an empty text.
    EXPECT_EQ(ColumnTexts("result"), (std::vector<std::u16string>{u"0   ", u""}));
    EXPECT_EQ(ColumnTexts("ap_antitheft_status_str")[1],
              u"Lockcode mismatch" + std::u16string(16, u' '));

    // Reset sets every status code to 0 and blanks every status and result text, rather than
    // writing the text of status 0.
    ASSERT_TRUE(m_store.ResetStatuses());
    for (const auto& row : AllRows(m_store))
        EXPECT_EQ(row.para_status + row.logo_status + row.antitheft_status, 0) << row.mac;
    const std::vector<std::u16string> empty(2);
    for (const char* field :
         {"result", "ap_para_status_str", "ap_logo_status_str", "ap_antitheft_status_str"})
        EXPECT_EQ(ColumnTexts(field), empty) << field;

    ASSERT_TRUE(m_store.DeleteAll());
    EXPECT_TRUE(AllRows(m_store).empty());
    ASSERT_TRUE(m_store.AddDevice(MakeDevice(kMacA))); // usable again after emptying
    EXPECT_EQ(AllRows(m_store).size(), 1u);
}

TEST_F(ResultStore, WirelessValuesOfOneDeviceOrTheFirst) {
    ASSERT_TRUE(m_store.AddDevice(MakeDevice(kMacA, "Office", "Office-5G")));
    ASSERT_TRUE(m_store.AddDevice(MakeDevice(kMacB, "Lab")));
    ap_info_stu row;
    // Only the MAC and wireless fields are filled, so the date stays empty.
    ASSERT_TRUE(m_store.GetDeviceWireless(row, u"AA:BB:CC:00:00:12"));
    EXPECT_STREQ(row.mac, kMacB.c_str());
    EXPECT_STREQ(row.ssid2, ("Lab" + std::string(30, ' ')).c_str());
    EXPECT_STREQ(row.date, "");
    // An empty MAC reads the first row, which here is A.
    ASSERT_TRUE(m_store.GetDeviceWireless(row, u""));
    EXPECT_STREQ(row.mac, kMacA.c_str());
    EXPECT_STREQ(row.ssid5, ("Office-5G" + std::string(24, ' ')).c_str());
    // A MAC with no row still succeeds, but the fields come back empty.
    ASSERT_TRUE(m_store.GetDeviceWireless(row, u"00:00:00:00:00:00"));
    EXPECT_STREQ(row.mac, "");

    // Fields that fill their whole width without a NUL are read to their width and kept.
    ap_discover_stu full = MakeDevice(kMacC, std::string(40, 's'));
    std::memset(full.wpakey2, 'k', sizeof full.wpakey2);
    ASSERT_TRUE(m_store.AddDevice(full));
    ASSERT_TRUE(m_store.GetDeviceWireless(row, u"11:22:33:44:55:66"));
    EXPECT_EQ(std::string(row.ssid2), std::string(33, 's'));
    EXPECT_EQ(std::string(row.wpakey2), std::string(65, 'k'));
}

TEST(ResultStoreFile, IsRecreatedAtStartAndDeletedAtTheEnd) {
    TempFolder folder;
    const std::string path = folder.File("data.mdb");
    {
        // Junk at the path does not stop Open: the file is replaced by a new store.
        std::FILE* junk = std::fopen(path.c_str(), "w");
        ASSERT_NE(junk, nullptr);
        std::fputs("not a database", junk);
        std::fclose(junk);
        CSqlManagement store(path);
        ASSERT_FALSE(store.Open());
        EXPECT_TRUE(store.AddDevice(MakeDevice(kMacA)));
        EXPECT_EQ(AllRows(store).size(), 1u);
    }
    // Leaving the scope destroys the store, which deletes its file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ResultStoreFile, OpenFailureIsReturnedAndEveryOperationDoesNothing) {
    std::vector<std::string> messages;
    const SystemMessageHandler previous =
        SetSystemMessageHandler([&messages](const std::string& text) { messages.push_back(text); });
    TempFolder folder;
    CSqlManagement store(folder.File("missing/data.mdb"));
    EXPECT_EQ(store.Open(), "Failed to open database, unable to get data.");
    SetSystemMessageHandler(previous);
    EXPECT_TRUE(messages.empty()); // the caller decides how to show it

    // After a failed Open, every call gives its false or empty answer and does not touch the file.
    EXPECT_FALSE(store.AddDevice(MakeDevice(kMacA)));
    EXPECT_FALSE(store.SetParaStatus(kMacA, OperateSuccess));
    EXPECT_FALSE(store.SetResult(kMacA, ResultSuccess));
    EXPECT_EQ(store.GetDeviceResult(kMacA), ResultNotStarted);
    EXPECT_FALSE(store.ListDevices(SortByMac, true));
    const DeviceCounts counts = store.CountDevices();
    EXPECT_EQ(counts.rows + counts.success + counts.failed, 0);
    EXPECT_FALSE(store.FindDevice(kMacA));
    ap_info_stu row;
    EXPECT_FALSE(store.GetDeviceWireless(row, u""));
    EXPECT_FALSE(store.DeleteAll());
    EXPECT_FALSE(store.ResetStatuses());
}

} // namespace
