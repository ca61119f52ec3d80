/*
 * Matches spreadsheet rows to selected devices and tells which fields a row has a column for. All
 * matching goes through NormalMac, so " aa:bb " in the sheet matches "AA:BB" in the selection. A
 * sheet counts as carrying MACs when any row holds one. MissingDeviceRow and RowsForDevices both
 * use that test to choose matching by MAC or by position, so the two always agree on which mode
 * applies.
 */
#include "content/DeviceContent.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "base/LanguageTables.h"
#include "platform/TextConversion.h"

namespace lumicord {

SheetColumns ColumnsOfRow(const config_value_stu& summary, bool wirelessColumns,
                          const config_value_stu& row) {
    SheetColumns columns;
    columns.wireless = wirelessColumns;
    // A 5 GHz column exists only when the wireless columns exist and the summary reports 5 GHz.
    columns.wireless5g = wirelessColumns && summary.has5g != 0;
    // The row's WAN count is clamped to the arrays: -1 gives 0 groups and 12 gives 10.
    columns.wanGroups = std::clamp<int>(row.wanCount, 0, kMaxWanEntries);
    for (int k = 0; k < columns.wanGroups; ++k) {
        // The same tests as the sheet's header uses: a vid column when the summary's vid reads as
        // nonzero, PPP columns when its channel mode reads as 2.
        columns.vid[k] = DecimalValue(FieldText(summary.vid[k])) != 0;
        columns.ppp[k] = DecimalValue(FieldText(summary.channelMode[k])) == 2;
    }
    return columns;
}

std::string NormalMac(std::string_view text) {
    // Trims leading and trailing blanks, then upper-cases every character: " aa:bb\n" becomes
    // "AA:BB".
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::string mac(text);
    for (char& c : mac)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return mac;
}

bool RowsHoldMacs(const std::vector<config_value_stu>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const config_value_stu& row) {
        return !NormalMac(FieldText(row.mac)).empty();
    });
}

std::string MissingDeviceRow(const std::vector<config_value_stu>& rows,
                             const std::vector<std::string>& macs) {
    // ReadDeviceSheet keeps no rows when a MAC sheet holds none of the selected devices. That case
    // is caught before RowsHoldMacs, which would call an empty list MAC-less.
    if (rows.empty() && !macs.empty())
        return macs.front(); // a sheet with MACs holding none of the selected devices
    if (!RowsHoldMacs(rows))
        return {};
    std::set<std::string> held;
    for (const config_value_stu& row : rows)
        held.insert(NormalMac(FieldText(row.mac)));
    // Returns the device's text as selected, not its normalized form.
    for (const std::string& mac : macs)
        if (held.count(NormalMac(mac)) == 0)
            return mac;
    return {};
}

std::u16string MissingRowNote(const std::string& mac) {
    // The %s is filled after translation, so the translated text must keep it; without one the
    // note has no MAC.
    std::u16string note = TranslateText(u"The spreadsheet has no row for device %s!");
    const std::size_t at = note.find(u"%s");
    if (at != std::u16string::npos)
        note.replace(at, 2, Utf8ToUtf16(mac));
    return note;
}

std::vector<config_value_stu> RowsForDevices(const std::vector<config_value_stu>& rows,
                                             const std::vector<std::string>& macs) {
    // Devices left without a row keep the all-zero record.
    std::vector<config_value_stu> out(macs.size(), config_value_stu{});
    if (!RowsHoldMacs(rows)) {
        // Positional matching: a sheet with fewer rows than devices leaves the last devices
        // all-zero.
        for (std::size_t i = 0; i < macs.size() && i < rows.size(); ++i)
            out[i] = rows[i];
        return out;
    }
    std::map<std::string, std::size_t> rowOfMac;
    for (std::size_t r = 0; r < rows.size(); ++r)
        rowOfMac.emplace(NormalMac(FieldText(rows[r].mac)), r);
    for (std::size_t i = 0; i < macs.size(); ++i)
        if (const auto found = rowOfMac.find(NormalMac(macs[i])); found != rowOfMac.end())
            out[i] = rows[found->second];
    return out;
}

} // namespace lumicord
