/*
 * Writes the per-device spreadsheet from a template and reads it back. WriteHeader,
 * WriteDeviceRow, ScanWanGroups and the reading lambda in ReadDeviceSheet must all follow one
 * column order: mac; then per WAN group WanName, vid if the summary has one, and pppUser and
 * pppPassword if its channel mode is 2; then the 5 GHz SSID and key, then the 2.4 GHz ones, when
 * wireless is on; then loid, loidPassword, ploamPassword and loginPassword. Changing the order in
 * one of them misreads every later column. Every cell read goes through CellText, which cuts it to
 * the limits of the records it fills.
 */
#include "content/DeviceSheet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "content/XlsBook.h"
#include "platform/TextConversion.h"
#include "records/CSqlManagement.h"

namespace lumicord {
namespace {

constexpr std::size_t kCellBufferUnits = 259; // the reader's 260-character buffer, less its NUL
// A read cell keeps at most 127 UTF-8 bytes, plus its NUL in CellText's buffer.
constexpr std::size_t kCellTextBytes = 127;

// A header text: `head`, the group number, then `tail`.
std::u16string Numbered(const char* head, int k, const char* tail = "") {
    // For example, Numbered("vid", 3) gives "vid3".
    return Utf8ToUtf16(head + std::to_string(k) + tail);
}

std::string Trimmed(std::string_view text) {
    const auto blank = [](char c) {
        // Blank means space or tab through carriage return (\t, \n, \v, \f, \r).
        return c == ' ' || (c >= '\t' && c <= '\r');
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

bool HasVid(const config_value_stu& summary, int entry) {
    // HasVid and HasPpp apply the same rules as ColumnsOfRow, so the written columns and the
    // columns expected on reading agree.
    return DecimalValue(FieldText(summary.vid[entry])) != 0;
}

bool HasPpp(const config_value_stu& summary, int entry) {
    return DecimalValue(FieldText(summary.channelMode[entry])) == 2;
}

// Writes one row of cells from column 0 on.
class RowWriter {
public:
    RowWriter(XlsSheet& sheet, std::uint32_t row) : m_sheet(sheet), m_row(row) {}
    // Each Put fills the next column of the row, so the order of calls is the column order.
    void Put(std::u16string_view text) { m_sheet.WriteStr(m_row, m_column++, text); }
    void Put(std::string_view text) { Put(Utf8ToUtf16(text)); }

private:
    XlsSheet& m_sheet;
    std::uint32_t m_row;
    std::uint32_t m_column = 0;
};

void WriteHeader(XlsSheet& sheet, const config_value_stu& summary, bool wireless) {
    RowWriter row(sheet, 0);
    row.Put(u"mac(*This column cannot be modified*)");
    // A summary WAN count outside 0 to 10 is clamped the same way in WriteDeviceRow and on
    // reading.
    const int count = std::clamp<int>(summary.wanCount, 0, kMaxWanEntries);
    for (int e = 0; e < count; ++e) {
        row.Put(Numbered("WanName", e + 1, "(*This column cannot be modified*)"));
        if (HasVid(summary, e))
            row.Put(Numbered("vid", e + 1));
        if (HasPpp(summary, e)) {
            row.Put(Numbered("pppUser", e + 1));
            row.Put(Numbered("pppPassword", e + 1));
        }
    }
    // The 5 GHz pair comes before the 2.4 GHz pair, and both need wireless on.
    if (wireless && summary.has5g) {
        row.Put(u"ssid_5g");
        row.Put(u"wlanPsk_5g");
    }
    if (wireless) {
        row.Put(u"ssid_2.4g");
        row.Put(u"wlanPsk_2.4g");
    }
    // These four come in this order, unlike the record's field order; readRow reads them in the
    // same order.
    for (const char16_t* name : {u"loid", u"loidPassword", u"ploamPassword", u"loginPassword"})
        row.Put(std::u16string_view(name));
}

void WriteDeviceRow(XlsSheet& sheet, std::uint32_t r, const std::string& mac,
                    const config_value_stu& summary, bool wireless, const ap_info_stu& stored) {
    RowWriter row(sheet, r);
    row.Put(mac);
    const int count = std::clamp<int>(summary.wanCount, 0, kMaxWanEntries);
    for (int e = 0; e < count; ++e) {
        row.Put(FieldText(summary.wanName[e]));
        if (HasVid(summary, e))
            row.Put(FieldText(summary.vid[e]));
        if (HasPpp(summary, e)) {
            row.Put(FieldText(summary.pppUser[e]));
            row.Put(FieldText(summary.pppPassword[e]));
        }
    }
    if (wireless && summary.has5g) {
        // The stored values come from fixed-width columns and are trimmed of their padding.
        row.Put(Trimmed(FieldText(stored.ssid5)));
        row.Put(Trimmed(FieldText(stored.wpakey5)));
    }
    if (wireless) {
        row.Put(Trimmed(FieldText(stored.ssid2)));
        row.Put(Trimmed(FieldText(stored.wpakey2)));
    }
    row.Put(FieldText(summary.loid));
    row.Put(FieldText(summary.loidPassword));
    row.Put(FieldText(summary.ploamPassword));
    row.Put(FieldText(summary.loginPassword));
}

// A cell as the reader takes it: at most 259 UTF-16 units, then at most 127 UTF-8 bytes.
std::string CellText(const XlsSheet& sheet, std::uint32_t row, std::uint32_t column) {
    // A missing cell reads as empty text.
    const std::optional<std::u16string> cell = sheet.ReadStr(row, column);
    if (!cell)
        return {};
    // Cuts to 259 UTF-16 units first, then SetFieldText cuts to 127 bytes without splitting a
    // UTF-8 sequence.
    std::string text = Utf16ToUtf8(CutUtf16(*cell, kCellBufferUnits));
    char cut[kCellTextBytes + 1];
    SetFieldText(cut, sizeof cut, text);
    return cut;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    // Compares only the first prefix.size() characters; a text shorter than the prefix does not
    // match.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The number of WAN groups whose header cells all match the summary's columns.
int ScanWanGroups(const XlsSheet& sheet, const config_value_stu& summary) {
    // Column 0 is the mac header. With vid and PPP in group 1, vid1 is at column 2, pppUser1 at 3,
    // pppPassword1 at 4, and WanName2 at 5.
    std::uint32_t column = 1;
    for (int k = 1; k <= kMaxWanEntries; ++k) {
        const int e = k - 1;
        // Only a prefix is checked, because the written WanName header carries the "(*This column
        // cannot be modified*)" tail.
        if (!StartsWith(CellText(sheet, 0, column), "WanName" + std::to_string(k)))
            return e;
        ++column;
        std::vector<std::string> exact;
        if (HasVid(summary, e))
            exact.push_back("vid" + std::to_string(k));
        if (HasPpp(summary, e)) {
            exact.push_back("pppUser" + std::to_string(k));
            exact.push_back("pppPassword" + std::to_string(k));
        }
        // A group counts only when all its expected headers follow it exactly; the first mismatch
        // ends the scan before that group.
        for (const std::string& header : exact)
            if (CellText(sheet, 0, column++) != header)
                return e;
    }
    return kMaxWanEntries;
}

} // namespace

bool WriteDeviceSheet(DeviceContent& content, CSqlManagement& store,
                      const std::string& programDirectory, const std::string& dataFolder,
                      const LocalTime& now, std::string& note) {
    // The date and time in the name give each generation its own file; the folder and name are
    // appended to dataFolder.
    char name[96];
    std::snprintf(name, sizeof name, "ModifyExcel/ExcelFiels%04d-%02d-%02d-%02d-%02d-%02d.xls",
                  now.year, now.month, now.day, now.hour, now.minute, now.second);
    return WriteDeviceSheetTo(content, store, programDirectory + "ExcelTemplate/Template.xls",
                              dataFolder + name, note);
}

bool WriteDeviceSheetTo(DeviceContent& content, CSqlManagement& store,
                        const std::string& templatePath, const std::string& path,
                        std::string& note) {
    std::error_code error;
    // Overwrites a file of the same name.
    std::filesystem::copy_file(templatePath, path,
                               std::filesystem::copy_options::overwrite_existing, error);
    // sheetPath is set before loading, so it names this path even when the rest fails.
    content.sheetPath = path;

    XlsBook book;
    if (!book.Load(path)) {
        note = "Failed to load the excel file!";
        return false;
    }
    XlsSheet* sheet = book.GetSheet(0);
    // A workbook without a first sheet fails with no note.
    if (sheet == nullptr)
        return false;
    for (std::size_t i = 0; i < content.macs.size(); ++i) {
        ap_info_stu stored{};
        store.GetDeviceWireless(stored, Utf8ToUtf16(content.macs[i]));
        // The header is written only with the first device, so an empty selection saves the
        // template's content unchanged.
        if (i == 0) {
            // Fixed-width columns come back padded: the first device's wireless values decide
            // whether the sheet carries SSID and key columns.
            content.wirelessColumns = !Trimmed(FieldText(stored.ssid2)).empty() ||
                                      !Trimmed(FieldText(stored.ssid5)).empty();
            WriteHeader(*sheet, content.summary, content.wirelessColumns);
        }
        // Device i goes to row i + 1, below the header in row 0.
        WriteDeviceRow(*sheet, static_cast<std::uint32_t>(i + 1), content.macs[i], content.summary,
                       content.wirelessColumns, stored);
    }
    return book.Save(path);
}

bool ReadDeviceSheet(DeviceContent& content) {
    XlsBook book;
    if (!book.Load(content.sheetPath))
        return false;
    const XlsSheet* sheet = book.GetSheet(0);
    if (sheet == nullptr)
        return false;
    // Rows are cleared only once the workbook has loaded, so a failed load keeps the previous
    // rows; a bad A1 leaves them empty.
    content.rows.clear();
    if (!StartsWith(CellText(*sheet, 0, 0), "mac"))
        return false;
    const config_value_stu& summary = content.summary;
    // record is reused for every row: each row sets the same fields, and the fields without a
    // column stay zero.
    config_value_stu record{};
    // The WAN group count comes from the header scan, not the summary, and holds for every row.
    record.wanCount = ScanWanGroups(*sheet, summary);
    const auto readRow = [&](std::uint32_t r) {
        std::uint32_t column = 0;
        // Each call reads the current cell and moves one column right, so the calls below must
        // follow the written order.
        const auto next = [&] {
            return CellText(*sheet, r, column++);
        };
        SetField(record.mac, next());
        for (int e = 0; e < record.wanCount; ++e) {
            SetField(record.wanName[e], next());
            if (HasVid(summary, e))
                SetField(record.vid[e], next());
            if (HasPpp(summary, e)) {
                SetField(record.pppUser[e], next());
                SetField(record.pppPassword[e], next());
            }
        }
        // Wireless columns are expected from content.wirelessColumns, set when the sheet was
        // generated, not from this sheet's header.
        if (content.wirelessColumns) {
            if (summary.has5g) {
                SetField(record.ssid5g, next());
                SetField(record.wlanPsk5g, next());
            }
            SetField(record.ssid24g, next());
            SetField(record.wlanPsk24g, next());
        }
        SetField(record.loid, next());
        SetField(record.loidPassword, next());
        SetField(record.ploamPassword, next());
        SetField(record.loginPassword, next());
        content.rows.push_back(record);
    };
    // Only row 1's MAC cell decides between positional and MAC reading.
    if (NormalMac(CellText(*sheet, 1, 0)).empty()) {
        // A sheet without MACs: row i is device i's.
        for (std::size_t i = 0; i < content.macs.size(); ++i)
            readRow(static_cast<std::uint32_t>(i + 1));
        return true;
    }
    // Every data row, up to the first without a MAC or the sheet's last row: a sheet made for
    // more devices than are selected holds their rows anywhere. Only the first row of each
    // selected device is kept, so what is held stays bounded by the selection.
    std::set<std::string> wanted;
    for (const std::string& mac : content.macs)
        wanted.insert(NormalMac(mac));
    // The last key of Cells gives the highest used row; an empty sheet gives 0, and no row is
    // read.
    const std::uint32_t lastRow = sheet->Cells().empty() ? 0 : sheet->Cells().rbegin()->first.first;
    for (std::uint32_t r = 1; r <= lastRow && r < kXlsMaxRows; ++r) {
        const std::string mac = NormalMac(CellText(*sheet, r, 0));
        // A blank MAC cell ends the scan, so rows after a gap are never read.
        if (mac.empty())
            break;
        // erase returns nonzero only on a MAC's first match, so a later duplicate row is skipped
        // and unselected MACs are never read.
        if (wanted.erase(mac) != 0)
            readRow(r);
    }
    return true;
}

bool SheetHasWirelessColumns(const std::string& sheetPath) {
    XlsBook book;
    if (!book.Load(sheetPath) || book.GetSheet(0) == nullptr)
        return false;
    const XlsSheet& sheet = *book.GetSheet(0);
    // Scans the whole header row, since the column's position depends on the WAN groups.
    for (std::uint32_t c = 0; c < kXlsMaxColumns; ++c)
        if (CellText(sheet, 0, c) == "ssid_2.4g")
            return true;
    return false;
}

} // namespace lumicord
