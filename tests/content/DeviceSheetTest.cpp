/*
 * Checks the device spreadsheet in both directions. WriteDeviceSheet loads
 * ExcelTemplate/Template.xls, fills one row per selected device from the content summary and the
 * store's devices, and saves it under ModifyExcel. ReadDeviceSheet reads the edited file back into
 * content.rows, and MissingDeviceRow and RowsForDevices pair those rows with the selection. The
 * fixture builds both folders and an empty one-sheet template, opens a store in the temporary
 * folder and sets a summary with two WAN entries; each test adds its devices before writing.
 * SheetRow and EditSheet open m_content.sheetPath, so they work only after WriteDeviceSheet has
 * set it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "ContentFiles.h"
#include "TempFolder.h"
#include "content/DeviceSheet.h"
#include "content/XlsBook.h"
#include "platform/TextConversion.h"
#include "records/CSqlManagement.h"
#include "records/StoreDevices.h"

using namespace lumicord;

namespace {

// The sheet's file name takes year, month, day, hour, minute and second from this value, as
// ExcelFiels2026-12-11-09-30-05.xls shows.
constexpr LocalTime kNow{2026, 12, 11, 9, 30, 5, 0};
// The last two characters of each MAC tell the devices apart in the keys AddDevice makes.
const std::string kMac1 = "02:00:00:00:00:01", kMac2 = "02:00:00:00:00:02";

// A program directory with the template and the sheet folder, and a store with two devices.
class DeviceSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_store.Open());
        // ModifyExcel receives the generated sheets; ExcelTemplate holds the workbook
        // WriteDeviceSheet loads first.
        std::filesystem::create_directories(m_folder.Path() + "ModifyExcel");
        std::filesystem::create_directories(m_folder.Path() + "ExcelTemplate");
        // The template is a workbook with one empty sheet named Sheet1.
        XlsBook templateBook;
        templateBook.AddSheet(u"Sheet1");
        ASSERT_TRUE(templateBook.Save(m_folder.Path() + "ExcelTemplate/Template.xls"));
        m_content.macs = {kMac1, kMac2};
        config_value_stu& s = m_content.summary;
        // There are two WAN entries: the first has a VID, channel mode 2 and PPP credentials, the
        // second VID 0 and channel mode 1. The layout test shows that only the first gets vid and
        // PPP columns.
        s.wanCount = 2;
        SetField(s.wanName[0], "1_INTERNET_R_VID_100");
        SetField(s.vid[0], "100");
        SetField(s.channelMode[0], "2");
        SetField(s.pppUser[0], "user-a");
        SetField(s.pppPassword[0], "pass-a");
        SetField(s.wanName[1], "2_TR069_R_VID_");
        SetField(s.vid[1], "0");
        SetField(s.channelMode[1], "1");
        SetField(s.loid, "loid-1");
        SetField(s.loidPassword, "lpw-1");
        SetField(s.ploamPassword, "ploam1");
        SetField(s.loginPassword, "admin1");
        s.has5g = 1;
    }

    void AddDevice(const std::string& mac, const std::string& ssid2, const std::string& ssid5) {
        // MakeDevice supplies the record with the SSIDs; the keys come from the MAC's last two
        // characters, e.g. key2-01 and key5-01 for kMac1.
        ap_discover_stu device = MakeDevice(mac, ssid2, ssid5);
        std::strcpy(device.wpakey2, ("key2-" + mac.substr(15)).c_str());
        std::strcpy(device.wpakey5, ("key5-" + mac.substr(15)).c_str());
        ASSERT_TRUE(m_store.AddDevice(device));
    }

    std::vector<std::u16string> SheetRow(std::uint32_t row) {
        XlsBook book;
        // The sheet is loaded from disk on each call, so it shows the last save.
        EXPECT_TRUE(book.Load(m_content.sheetPath));
        std::vector<std::u16string> cells;
        // Only columns 0 to 19 are scanned, and cells ReadStr gives nothing for are dropped, so an
        // empty cell shifts the later ones left in the result.
        for (std::uint32_t c = 0; c < 20; ++c)
            if (auto text = book.GetSheet(0)->ReadStr(row, c))
                cells.push_back(*text);
        return cells;
    }

    // Changes cells of the generated sheet as the user would.
    void
    EditSheet(const std::vector<std::tuple<std::uint32_t, std::uint32_t, std::u16string>>& edits) {
        // Loads the sheet, changes it and saves it back to the same path, as an edit in a
        // spreadsheet program would.
        XlsBook book;
        ASSERT_TRUE(book.Load(m_content.sheetPath));
        // Each edit is a row, a column and the new text, with row 0 as the header.
        for (const auto& [row, column, text] : edits)
            book.GetSheet(0)->WriteStr(row, column, text);
        ASSERT_TRUE(book.Save(m_content.sheetPath));
    }

    TempFolder m_folder;
    // The store is built from m_folder's path, so m_folder must stay declared before it: members
    // are initialised in declaration order.
    CSqlManagement m_store{m_folder.Path() + "data.mdb"};
    DeviceContent m_content;
    std::string m_note;
};

} // namespace

TEST_F(DeviceSheetTest, LayoutWithWirelessColumnsAndReadBack) {
    // The first device's SSIDs put wireless columns in the sheet; the second device has no 5 GHz
    // SSID.
    AddDevice(kMac1, "Lab-24", "Lab-5G");
    AddDevice(kMac2, "Shop-24", "");
    ASSERT_TRUE(
        WriteDeviceSheet(m_content, m_store, m_folder.Path(), m_folder.Path(), kNow, m_note));
    EXPECT_EQ(m_content.sheetPath,
              m_folder.Path() + "ModifyExcel/ExcelFiels2026-12-11-09-30-05.xls");
    EXPECT_TRUE(m_content.wirelessColumns);
    // Entry 1 gets name, vid and PPP columns and entry 2 only its name; after them come the 5G
    // pair, the 2.4G pair and the four access fields.
    const std::vector<std::u16string> header = {u"mac(*This column cannot be modified*)",
                                                u"WanName1(*This column cannot be modified*)",
                                                u"vid1",
                                                u"pppUser1",
                                                u"pppPassword1",
                                                u"WanName2(*This column cannot be modified*)",
                                                u"ssid_5g",
                                                u"wlanPsk_5g",
                                                u"ssid_2.4g",
                                                u"wlanPsk_2.4g",
                                                u"loid",
                                                u"loidPassword",
                                                u"ploamPassword",
                                                u"loginPassword"};
    EXPECT_EQ(SheetRow(0), header);
    // Row 1 mixes the summary's WAN and access values with the first device's own SSIDs and keys.
    const std::vector<std::u16string> first = {u"02:00:00:00:00:01",
                                               u"1_INTERNET_R_VID_100",
                                               u"100",
                                               u"user-a",
                                               u"pass-a",
                                               u"2_TR069_R_VID_",
                                               u"Lab-5G",
                                               u"key5-01",
                                               u"Lab-24",
                                               u"key2-01",
                                               u"loid-1",
                                               u"lpw-1",
                                               u"ploam1",
                                               u"admin1"};
    EXPECT_EQ(SheetRow(1), first);

    // Edits row 2, the second device: vid1, pppUser1 with a non-ASCII letter, and ssid_2.4g in
    // column 8.
    EditSheet({{2, 2, u"200"}, {2, 3, u"\u00FCser"}, {2, 8, u"Edited"}});
    // Reading fills content.rows with one row per selected device from the edited file.
    ASSERT_TRUE(ReadDeviceSheet(m_content));
    ASSERT_EQ(m_content.rows.size(), 2u);
    const config_value_stu& row = m_content.rows[1];
    // The WAN count is recovered from the header.
    EXPECT_EQ(row.wanCount, 2);
    EXPECT_EQ(FieldText(row.mac), kMac2);
    EXPECT_EQ(FieldText(row.wanName[1]), "2_TR069_R_VID_");
    EXPECT_EQ(FieldText(row.vid[0]), "200");
    // The edit comes back as UTF-8.
    EXPECT_EQ(FieldText(row.pppUser[0]), "\xC3\xBCser");
    EXPECT_EQ(FieldText(row.vid[1]), ""); // no column, not read
    EXPECT_EQ(FieldText(row.ssid5g), ""); // the device reported none
    EXPECT_EQ(FieldText(row.ssid24g), "Edited");
    // Cells left unedited keep what was written, here the device's own key and the summary's login
    // password.
    EXPECT_EQ(FieldText(row.wlanPsk24g), "key2-02");
    EXPECT_EQ(FieldText(row.loginPassword), "admin1");
    // The header alone shows whether the sheet has wireless columns.
    EXPECT_TRUE(SheetHasWirelessColumns(m_content.sheetPath));
}

TEST_F(DeviceSheetTest, FirstDeviceWithoutSsidsTurnsTheWirelessColumnsOff) {
    // The first device has no SSIDs; the second device's SSIDs do not count, because the first
    // device decides.
    AddDevice(kMac1, "", "");
    AddDevice(kMac2, "Shop-24", "Shop-5G");
    // With no WAN entries there are no WAN columns either, so only mac and the four access fields
    // remain.
    m_content.summary.wanCount = 0;
    ASSERT_TRUE(
        WriteDeviceSheet(m_content, m_store, m_folder.Path(), m_folder.Path(), kNow, m_note));
    EXPECT_FALSE(m_content.wirelessColumns);
    EXPECT_EQ(SheetRow(0),
              (std::vector<std::u16string>{u"mac(*This column cannot be modified*)", u"loid",
                                           u"loidPassword", u"ploamPassword", u"loginPassword"}));
    EXPECT_FALSE(SheetHasWirelessColumns(m_content.sheetPath));
}

TEST_F(DeviceSheetTest, HeaderScan) {
    AddDevice(kMac1, "Lab-24", "");
    // Ten WAN entries with only names and VIDs, to check that every group is found in a wide
    // header.
    m_content.summary.wanCount = 10;
    for (int e = 0; e < 10; ++e) {
        SetField(m_content.summary.wanName[e], "w" + std::to_string(e));
        SetField(m_content.summary.vid[e], std::to_string(100 + e));
    }
    ASSERT_TRUE(
        WriteDeviceSheet(m_content, m_store, m_folder.Path(), m_folder.Path(), kNow, m_note));
    m_content.macs.push_back("02:00:00:00:00:03"); // a device without a row in the sheet
    ASSERT_TRUE(ReadDeviceSheet(m_content));
    // Two rows, for kMac1 and kMac2, the devices the sheet was written for; kMac2 has no store
    // record yet still gets a row with the summary's loid.
    ASSERT_EQ(m_content.rows.size(), 2u);
    EXPECT_EQ(m_content.rows[0].wanCount, 10);
    // The tenth entry's VID, 100 + 9, is read from the far end of the header.
    EXPECT_EQ(FieldText(m_content.rows[0].vid[9]), "109");
    EXPECT_EQ(FieldText(m_content.rows[1].loid), "loid-1");
    // The added device has no row, so the check names it.
    EXPECT_EQ(MissingDeviceRow(m_content.rows, m_content.macs), "02:00:00:00:00:03");

    // Without the vid1 header no group matches: the columns after mac are taken for the
    // wireless and access fields.
    EditSheet({{0, 2, u""}});
    ASSERT_TRUE(ReadDeviceSheet(m_content));
    EXPECT_EQ(m_content.rows[0].wanCount, 0);
    // Column 1, WanName1 holding w0, is now read as the first wireless field.
    EXPECT_EQ(FieldText(m_content.rows[0].ssid5g), "w0");

    // The first header cell must be the mac header, or the sheet is refused.
    EditSheet({{0, 0, u"device"}});
    EXPECT_FALSE(ReadDeviceSheet(m_content));
    // A missing file also fails the read.
    m_content.sheetPath = m_folder.Path() + "missing.xls";
    EXPECT_FALSE(ReadDeviceSheet(m_content));
}

// A sheet made for twelve devices, read for a selection of some of them: every row is scanned
// and only the selected devices' rows are kept, whatever the order of the selection. A sheet
// without MACs still gives its first rows by position.
TEST_F(DeviceSheetTest, EveryRowIsScannedForTheSelectedDevices) {
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i) {
        char mac[18];
        // %02X gives upper-case hex, so devices 10 to 12 end in 0A, 0B and 0C.
        std::snprintf(mac, sizeof mac, "02:00:00:00:00:%02X", i);
        twelve.push_back(mac);
    }
    m_content.macs = twelve;
    // With no store devices and no WAN entries, the sheet has only the mac column and the access
    // columns.
    m_content.summary.wanCount = 0;
    ASSERT_TRUE(
        WriteDeviceSheet(m_content, m_store, m_folder.Path(), m_folder.Path(), kNow, m_note));
    for (std::uint32_t r = 1; r <= 12; ++r) // loid is column 1 without WAN and wireless columns
        EditSheet({{r, 1, u"loid-" + Utf8ToUtf16(std::to_string(r))}});
    const struct {
        std::vector<std::string> macs;
        std::vector<std::string> loids; // of the rows kept, in sheet order
    } cases[] = {
        {{"02:00:00:00:00:03"}, {"loid-3"}},
        {{"02:00:00:00:00:0C", "02:00:00:00:00:03"}, {"loid-3", "loid-12"}},
        {{"02:00:00:00:00:0c"}, {"loid-12"}}, // matched in any letter case
        {{"02:00:00:00:00:0D"}, {}},
    };
    for (const auto& c : cases) {
        // Each case reads the same file with a different selection.
        m_content.macs = c.macs;
        ASSERT_TRUE(ReadDeviceSheet(m_content));
        std::vector<std::string> loids;
        for (const config_value_stu& row : m_content.rows)
            loids.emplace_back(FieldText(row.loid));
        EXPECT_EQ(loids, c.loids) << c.macs[0];
    }
    // After the loop the selection is the absent 0D, which the check names.
    EXPECT_EQ(MissingDeviceRow(m_content.rows, m_content.macs), "02:00:00:00:00:0D");

    // No MACs: the first rows, one per selected device.
    for (std::uint32_t r = 1; r <= 12; ++r)
        EditSheet({{r, 0, u""}});
    m_content.macs = {"02:00:00:00:00:03"};
    ASSERT_TRUE(ReadDeviceSheet(m_content));
    ASSERT_EQ(m_content.rows.size(), 1u);
    // By position, the one selected device gets row 1, not the row that had carried its MAC.
    EXPECT_EQ(FieldText(m_content.rows[0].loid), "loid-1");
}

TEST_F(DeviceSheetTest, MissingTemplate) {
    // Without the template, the write fails with a fixed note.
    std::filesystem::remove(m_folder.Path() + "ExcelTemplate/Template.xls");
    EXPECT_FALSE(
        WriteDeviceSheet(m_content, m_store, m_folder.Path(), m_folder.Path(), kNow, m_note));
    EXPECT_EQ(m_note, "Failed to load the excel file!");
    // The sheet path is set before the template is loaded, so it is not empty after the failure.
    EXPECT_FALSE(m_content.sheetPath.empty());
}

TEST(RowsForDevices, MatchedByMacWhenTheSheetCarriesMacsAndEveryDeviceMustHaveItsRow) {
    // Builds a sheet row with only a MAC and a loid.
    const auto row = [](const char* mac, const char* loid) {
        config_value_stu r{};
        SetField(r.mac, mac);
        SetField(r.loid, loid);
        return r;
    };
    // The results come back in this selection order.
    const std::vector<std::string> macs = {"02:00:00:00:00:01", "02:00:00:00:00:02",
                                           "02:00:00:00:00:03"};
    // Blanks around a MAC are ignored and an all-blank MAC counts as none; a duplicate, an edited
    // MAC, an emptied last row or rows made for another selection each leave some device without a
    // row.
    const struct {
        const char* what;
        std::vector<config_value_stu> rows;
        std::string missing;            // the device the check names
        std::vector<std::string> loids; // per device, when none is missing
    } cases[] = {
        {"sorted by the user",
         {row("02:00:00:00:00:03", "c"), row(" 02:00:00:00:00:01", "a"),
          row("02:00:00:00:00:02", "b")},
         "",
         {"a", "b", "c"}},
        {"blanks around a MAC",
         {row("02:00:00:00:00:03", "c"), row("02:00:00:00:00:01", "a"),
          row("02:00:00:00:00:02 ", "b")},
         "",
         {"a", "b", "c"}},
        {"no mac column: by position",
         {row("", "x"), row(" ", "y"), row("", "z")},
         "",
         {"x", "y", "z"}},
        {"no mac column, fewer rows", {row("", "x")}, "", {"x", "", ""}},
        {"a MAC twice",
         {row("02:00:00:00:00:03", "x"), row("02:00:00:00:00:03", "y"),
          row("02:00:00:00:00:01", "z")},
         "02:00:00:00:00:02",
         {}},
        {"an edited MAC",
         {row("02:00:00:00:00:03", "x"), row("02:00:00:00:00:09", "y"),
          row("02:00:00:00:00:01", "z")},
         "02:00:00:00:00:02",
         {}},
        {"a row deleted: the last read empty",
         {row("02:00:00:00:00:01", "a"), row("02:00:00:00:00:03", "c"), row("", "")},
         "02:00:00:00:00:02",
         {}},
        {"made for another selection", {row("02:00:00:00:00:07", "x")}, "02:00:00:00:00:01", {}},
        {"no row kept for the selection", {}, "02:00:00:00:00:01", {}},
    };
    // MissingDeviceRow returns the first selected MAC without a row, or an empty string when every
    // device has one; only then are the rows paired up.
    for (const auto& c : cases) {
        EXPECT_EQ(MissingDeviceRow(c.rows, macs), c.missing) << c.what;
        if (!c.missing.empty())
            continue;
        // RowsForDevices returns one row per selected device in selection order; when there are
        // fewer MAC-less rows than devices, the rest come back empty.
        const std::vector<config_value_stu> out = RowsForDevices(c.rows, macs);
        ASSERT_EQ(out.size(), macs.size()) << c.what;
        for (std::size_t i = 0; i < macs.size(); ++i)
            EXPECT_EQ(FieldText(out[i].loid), c.loids[i]) << c.what << " device " << i;
    }
    // The note is the UTF-16 text shown to the user, naming the device.
    EXPECT_EQ(MissingRowNote("02:00:00:00:00:02"),
              u"The spreadsheet has no row for device 02:00:00:00:00:02!");
}
