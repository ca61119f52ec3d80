/*
 * Reads and rewrites device XML configurations as plain lines, where each setting is a line
 * holding <Value Name="X" Value="..."/>. ReadXmlSummary walks the lines once. It collects the
 * LOID, PLOAM, login and per-entry WAN values into a config_value_stu and records whether both
 * WLAN_ and WLAN1_ appear. RewriteXml and MakeDeviceXml pass every line through one XmlRewriter,
 * whose counters and table flags carry state from one line to the next, so the lines must be fed
 * in file order. The whole output text, with CR LF line ends, is built before ReplaceWholeFile
 * writes it.
 */
#include "content/XmlConfig.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "base/LanguageTables.h"
#include "content/WholeFile.h"
#include "content/XmlText.h"
#include "platform/TextConversion.h"

namespace lumicord {
namespace {

constexpr std::string_view kSettingHead = "<Value Name=\"";

// The lines of `text`: LF ends a line and a CR before it is dropped.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.emplace_back(text, start, end - start);
        start = next;
    }
    return lines;
}

// Returns nullopt only when the file cannot be opened. The file is read in binary mode, so CR
// bytes reach SplitLines, which drops them.
std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return SplitLines(
        std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
}

bool Has(const std::string& line, std::string_view piece) {
    return line.find(piece) != std::string::npos;
}

// Whether the line holds the setting `name`: <Value Name="name" Value
bool HasSetting(const std::string& line, std::string_view name) {
    return Has(line, std::string(kSettingHead) + std::string(name) + "\" Value");
}

// The raw value of setting `name` on the line, decoded, when the line holds it.
std::optional<std::string> SettingValue(const std::string& line, std::string_view name) {
    const std::string head = std::string(kSettingHead) + std::string(name) + "\" Value=\"";
    const std::size_t at = line.find(head);
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t from = at + head.size();
    const std::size_t end = line.find("\"/>", from);
    if (end == std::string::npos)
        return std::string();
    return DecodeXmlValue(std::string_view(line).substr(from, end - from));
}

// The line is always rebuilt with a two-space indent and an escaped value, whatever the source
// line held. For example, ("vid", "1&2") gives   <Value Name="vid" Value="1&amp;2"/>.
std::string SettingLine(std::string_view name, std::string_view value) {
    return "  " + std::string(kSettingHead) + std::string(name) + "\" Value=\"" +
           EscapeXmlValue(value) + "\"/>";
}

// The rule engine of one rewrite: every source line becomes one output line.
class XmlRewriter {
public:
    XmlRewriter(const config_value_stu& row, bool has5g, const SheetColumns& columns)
        : m_row(row), m_has5g(has5g), m_columns(columns) {}

    // The rules are tried in order: access, then radio, then WAN. The first rule that returns a
    // line wins, and a line no rule claims passes through unchanged.
    std::string Line(const std::string& line) {
        if (auto out = Access(line))
            return *out;
        if (auto out = m_has5g ? TwoRadios(line) : OneRadio(line))
            return *out;
        if (auto out = Wan(line))
            return *out;
        return line;
    }

private:
    // A matched rule: the setting line with the row's value, or the line unchanged when the
    // sheet has no column for the field.
    std::string Replace(const std::string& line, std::string_view name, std::string_view value,
                        bool hasColumn) const {
        return hasColumn ? SettingLine(name, value) : line;
    }

    // These settings are replaced whether or not the sheet has a column for them. LOID and
    // LOID_OLD take the same row field, and so do both LOID password settings.
    std::optional<std::string> Access(const std::string& line) const {
        const config_value_stu& r = m_row;
        if (HasSetting(line, "GPON_PLOAM_PASSWD"))
            return SettingLine("GPON_PLOAM_PASSWD", FieldText(r.ploamPassword));
        if (HasSetting(line, "LOID_PASSWD_OLD"))
            return SettingLine("LOID_PASSWD_OLD", FieldText(r.loidPassword));
        if (HasSetting(line, "LOID_OLD"))
            return SettingLine("LOID_OLD", FieldText(r.loid));
        if (HasSetting(line, "LOID_PASSWD"))
            return SettingLine("LOID_PASSWD", FieldText(r.loidPassword));
        if (HasSetting(line, "LOID"))
            return SettingLine("LOID", FieldText(r.loid));
        if (HasSetting(line, "SUSER_PASSWORD"))
            return SettingLine("SUSER_PASSWORD", FieldText(r.loginPassword));
        return std::nullopt;
    }

    // Two radios: the first is the 5 GHz one, the second (WLAN1_) the 2.4 GHz one.
    std::optional<std::string> TwoRadios(const std::string& line) {
        const config_value_stu& r = m_row;
        const bool w24 = m_columns.wireless, w5 = m_columns.wireless5g;
        if (HasSetting(line, "WSC_PSK"))
            return Replace(line, "WSC_PSK", FieldText(r.wlanPsk5g), w5);
        if (HasSetting(line, "WLAN1_WSC_PSK"))
            return Replace(line, "WLAN1_WSC_PSK", FieldText(r.wlanPsk24g), w24);
        if (HasSetting(line, "WLAN1_WPA_PSK"))
            return Replace(line, "WLAN1_WPA_PSK", FieldText(r.wlanPsk24g), w24);
        if (HasSetting(line, "WLAN1_SSID"))
            return Replace(line, "WLAN1_SSID", FieldText(r.ssid24g), w24);
        if (HasSetting(line, "WLAN_WPA_PSK"))
            return Replace(line, "WLAN_WPA_PSK", FieldText(r.wlanPsk5g), w5);
        // Only the first SSID line takes the 5 GHz name; later SSID lines fall through to the
        // table rules. WSC_PSK and WLAN_WPA_PSK are replaced at every occurrence.
        if (HasSetting(line, "SSID") && m_firstSsid == 0) {
            ++m_firstSsid;
            return Replace(line, "SSID", FieldText(r.ssid5g), w5);
        }
        // A line inside the open WLAN1_ entry is handled there; otherwise the WLAN_ table gets a
        // try.
        if (auto out = Table(line, "WLAN1_MBSSIB_TBL", m_second, r.ssid24g, r.wlanPsk24g, w24))
            return out;
        return Table(line, "WLAN_MBSSIB_TBL", m_first, r.ssid5g, r.wlanPsk5g, w5);
    }

    // With one radio, every wireless value is the 2.4 GHz one, gated by the wireless column. Only
    // the first ssid line and the first WLAN_WPA_PSK line are replaced.
    std::optional<std::string> OneRadio(const std::string& line) {
        const config_value_stu& r = m_row;
        const bool w = m_columns.wireless;
        if (HasSetting(line, "ssid") && m_firstSsid == 0) {
            ++m_firstSsid;
            return Replace(line, "ssid", FieldText(r.ssid24g), w);
        }
        if (HasSetting(line, "WLAN_WPA_PSK") && m_firstKey == 0) {
            ++m_firstKey;
            return Replace(line, "WLAN_WPA_PSK", FieldText(r.wlanPsk24g), w);
        }
        return Table(line, "WLAN_MBSSIB_TBL", m_first, r.ssid24g, r.wlanPsk24g, w);
    }

    // `seen` lets only the first line naming the table open an entry. `in` stays set from that
    // line until a wpaPSK line closes it, so later entries of the same table keep their lines.
    struct TableState {
        bool in = false;
        bool seen = false;
    };

    // The first entry of an SSID table, up to its wpaPSK setting.
    template <std::size_t S, std::size_t K>
    std::optional<std::string> Table(const std::string& line, std::string_view table,
                                     TableState& state, const char (&ssid)[S], const char (&key)[K],
                                     bool hasColumn) const {
        if (Has(line, table) && !state.seen) {
            state.seen = true;
            state.in = true;
        }
        if (!state.in)
            return std::nullopt;
        if (HasSetting(line, "wscPsk"))
            return Replace(line, "wscPsk", FieldText(key), hasColumn);
        if (HasSetting(line, "ssid"))
            return Replace(line, "ssid", FieldText(ssid), hasColumn);
        if (HasSetting(line, "wpaPSK")) {
            state.in = false;
            return Replace(line, "wpaPSK", FieldText(key), hasColumn);
        }
        return std::nullopt;
    }

    // Each ATM_VC_TBL line opens the next entry, up to wanCount clamped to 0..kMaxWanEntries. With
    // wanCount 2, the first such line makes e 0 and the second makes e 1, and a third is ignored.
    // With 0, no entry ever opens. Only the ChannelMode line of the last counted entry ends WAN
    // handling, and that line passes through unchanged.
    std::optional<std::string> Wan(const std::string& line) {
        const int count = std::clamp<int>(m_row.wanCount, 0, kMaxWanEntries);
        if (Has(line, "ATM_VC_TBL") && m_entry < count) {
            m_inWan = true;
            ++m_entry;
        }
        if (!m_inWan)
            return std::nullopt;
        const int e = m_entry - 1;
        if (HasSetting(line, "vid"))
            return Replace(line, "vid", FieldText(m_row.vid[e]), m_columns.vid[e]);
        if (HasSetting(line, "pppPasswd"))
            return Replace(line, "pppPasswd", FieldText(m_row.pppPassword[e]), m_columns.ppp[e]);
        if (HasSetting(line, "pppUser"))
            return Replace(line, "pppUser", FieldText(m_row.pppUser[e]), m_columns.ppp[e]);
        if (HasSetting(line, "ChannelMode") && m_entry == count)
            m_inWan = false;
        return std::nullopt;
    }

    const config_value_stu& m_row;
    const bool m_has5g;
    const SheetColumns& m_columns;
    // These counters make only the first matching SSID or key line take the row's value.
    int m_firstSsid = 0;
    int m_firstKey = 0;
    TableState m_first;  // WLAN_MBSSIB_TBL
    TableState m_second; // WLAN1_MBSSIB_TBL
    int m_entry = 0;     // WAN entries entered so far
    bool m_inWan = false;
};

} // namespace

bool ReadXmlSummary(config_value_stu& summary, const std::string& sourcePath) {
    // The summary is reset first, so any setting missing from the file leaves its field empty or
    // zero.
    summary = config_value_stu{};
    const std::optional<std::vector<std::string>> lines = ReadLines(sourcePath);
    if (!lines)
        return false;
    int entry = 0;
    bool inWan = false, firstRadio = false, secondRadio = false;
    // The _OLD settings hold the registration id when the file has them; a file without them
    // has it only in LOID and LOID_PASSWD, which the rewrite sets from the same row fields.
    std::optional<std::string> loid, loidPassword, loidOld, loidPasswordOld;
    for (const std::string& line : *lines) {
        secondRadio = secondRadio || Has(line, "WLAN1_");
        firstRadio = firstRadio || Has(line, "WLAN_");
        // Each access setting ends with continue, so its line is never also read as a WAN setting.
        if (auto v = SettingValue(line, "GPON_PLOAM_PASSWD")) {
            SetField(summary.ploamPassword, *v);
            continue;
        }
        if (auto v = SettingValue(line, "LOID_PASSWD_OLD")) {
            loidPasswordOld = *v;
            continue;
        }
        if (auto v = SettingValue(line, "LOID_OLD")) {
            loidOld = *v;
            continue;
        }
        if (auto v = SettingValue(line, "SUSER_PASSWORD")) {
            SetField(summary.loginPassword, *v);
            continue;
        }
        if (auto v = SettingValue(line, "LOID_PASSWD")) {
            // value_or keeps the first LOID_PASSWD found; later lines do not change it.
            loidPassword = loidPassword.value_or(*v);
            continue;
        }
        if (auto v = SettingValue(line, "LOID")) {
            // As with the password, only the first LOID line counts.
            loid = loid.value_or(*v);
            continue;
        }
        // inWan is never cleared. After the first ATM_VC_TBL line, every WAN setting goes to the
        // current entry until ten entries are full.
        if (Has(line, "ATM_VC_TBL") && entry < kMaxWanEntries)
            inWan = true;
        // Entries after the tenth have no place in the record.
        if (!inWan || entry >= kMaxWanEntries)
            continue;
        // The first WAN setting the line holds goes to the current entry; ChannelMode ends it.
        const std::pair<const char*, char*> wanFields[] = {
            {"WanName", summary.wanName[entry]},
            {"vid", summary.vid[entry]},
            {"pppPasswd", summary.pppPassword[entry]},
            {"pppUser", summary.pppUser[entry]},
            {"ChannelMode", summary.channelMode[entry]}};
        for (const auto& [name, field] : wanFields) {
            const auto value = SettingValue(line, name);
            if (!value)
                continue;
            const bool last = field == summary.channelMode[entry];
            SetFieldText(field, last ? sizeof summary.channelMode[0] : sizeof summary.vid[0],
                         *value);
            if (last)
                ++entry;
            break;
        }
    }
    // The _OLD values take priority over the plain ones. When neither is present, the field gets
    // an empty string.
    SetField(summary.loid, loidOld.value_or(loid.value_or("")));
    SetField(summary.loidPassword, loidPasswordOld.value_or(loidPassword.value_or("")));
    summary.wanCount = entry;
    // Both substrings count wherever they appear on a line, not only in setting names.
    summary.has5g = firstRadio && secondRadio ? 1 : 0;
    return true;
}

namespace {

// The rewritten text of `sourcePath`; false when it cannot be read.
bool RewrittenXml(const config_value_stu& row, bool has5g, const SheetColumns& columns,
                  const std::string& sourcePath, std::string& out, std::string& failure) {
    std::string text;
    if (!ReadWholeFile(sourcePath, text, failure))
        return false;
    XmlRewriter rewriter(row, has5g, columns);
    // `out` is cleared only after the source was read. Every line, including the last, ends in CR
    // LF, so LF and CR LF sources both come out as CR LF.
    out.clear();
    for (const std::string& line : SplitLines(text))
        out += rewriter.Line(line) + "\r\n";
    return true;
}

// The note for a failed file, then the path and the reason on a line of their own.
std::string MakeFailure(const std::string& failure) {
    return Utf16ToUtf8(TranslateText(u"Modify New Xml file fail!")) + "\n" + failure;
}

} // namespace

// The output file is written only when the whole rewritten text was built.
bool RewriteXml(const config_value_stu& row, bool has5g, const SheetColumns& columns,
                const std::string& sourcePath, const std::string& outputPath) {
    std::string out, failure;
    return RewrittenXml(row, has5g, columns, sourcePath, out, failure) &&
           ReplaceWholeFile(outputPath, out, failure);
}

// For example, "AA:BB:CC:DD:EE:FF" with ".xml" gives "AABBCCDDEEFF.xml"; any separator other than
// ':' is kept.
std::string DeviceFileName(const std::string& mac, const char* extension) {
    std::string name;
    for (const char c : mac)
        if (c != ':')
            name += c;
    return name + extension;
}

bool MakeDeviceXml(DeviceContent& content, const config_value_stu& row, const std::string& mac,
                   const std::string& folder, std::string& note) {
    content.deviceConfigPath = folder + DeviceFileName(mac, ".xml");
    // The whole text is made first and written once: a failure leaves no file of this attempt,
    // and the device is never handed a stale one.
    std::string text, failure;
    // The radio count comes from the source summary, while the columns gating each replacement
    // come from ColumnsOfRow for this row.
    const bool made =
        content.sheetPath.empty()
            ? ReadWholeFile(content.sourcePath, text, failure)
            : RewrittenXml(row, content.summary.has5g != 0,
                           ColumnsOfRow(content.summary, content.wirelessColumns, row),
                           content.sourcePath, text, failure);
    // deviceConfigPath is already set, so it names the intended file even when this returns false.
    if (!made || !ReplaceWholeFile(content.deviceConfigPath, text, failure)) {
        note = MakeFailure(failure);
        return false;
    }
    return true;
}

} // namespace lumicord
