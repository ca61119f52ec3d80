/*
 * Reads the settings of a JSON device configuration into a summary record, and writes a device's
 * spreadsheet values back into copies of it. Both directions first pass CheckTables, then reach
 * single entries through Element, which yields null for any missing or mistyped table or entry so
 * the read and assign helpers can be called unconditionally. Reading fills fixed-size fields from
 * string and integer members. Writing overwrites only members that already exist and whose column
 * the sheet has. The per-device file is made by building the whole text in memory and replacing
 * the target with it in one call.
 */
#include "content/JsonConfig.h"

#include <optional>

#include "base/LanguageTables.h"
#include "content/CJsonFile.h"
#include "content/WholeFile.h"
#include "content/XmlConfig.h"
#include "platform/TextConversion.h"

namespace lumicord {
namespace {

constexpr const char* kLoidTable = "REMOTEMGT_LOID_REG_ATTR_TAB";
constexpr const char* kPloamTable = "REMOTEMGT_PASSWORD_REG_ATTR_TAB";
constexpr const char* kAccountTable = "SYSMNG_ACCOUNT_ATTR_TAB";
constexpr const char* kSsidTable = "WLAN_SSID_ATTR_CFG_TAB";
constexpr const char* kWanTable = "WAN_CONNECTION_ATTR_TAB";
// The SSID table element read and written as the 5g network; element 0 is used for the 2.4g one.
constexpr Json::ArrayIndex kSsid5gElement = 8;

std::string MissingKey(const char* key) {
    return std::string("The key ") + key + " does not exist.";
}

// False for a root that is not an object, so member lookups never run on a non-object.
bool HasKey(const Json::Value& root, const char* key) {
    return root.isObject() && root.isMember(key);
}

// A table is an array of objects. Anything else in its place would leave the sheet's values
// out of the device's file, so such a file is refused.
bool IsTable(const Json::Value& value) {
    // An empty array passes, since it has no entry that is not an object.
    if (!value.isArray())
        return false;
    for (const Json::Value& entry : value)
        if (!entry.isObject())
            return false;
    return true;
}

// The key replaces the first %s of the translated pattern; a translation without %s is returned
// without the key.
std::string NotATable(const char* key) {
    std::u16string note = TranslateText(u"The key %s does not hold a table.");
    const std::size_t at = note.find(u"%s");
    if (at != std::u16string::npos)
        note.replace(at, 2, Utf8ToUtf16(key));
    return Utf16ToUtf8(note);
}

// The four settings tables must be there, and they and the WAN table (when there) must be
// tables.
bool CheckTables(const Json::Value& root, std::string& error) {
    // The WAN table may be absent; when it is present, only its type is checked.
    for (const char* key : {kLoidTable, kPloamTable, kAccountTable, kSsidTable})
        if (!HasKey(root, key)) {
            error = MissingKey(key);
            return false;
        }
    for (const char* key : {kLoidTable, kPloamTable, kAccountTable, kSsidTable, kWanTable})
        if (HasKey(root, key) && !IsTable(root[key])) {
            error = NotATable(key);
            return false;
        }
    return true;
}

// Element `index` of table `key` when the table is an array that has it and it is an object.
const Json::Value* Element(const Json::Value& root, const char* key, Json::ArrayIndex index) {
    if (!HasKey(root, key))
        return nullptr;
    const Json::Value& table = root[key];
    // A non-array, an index past the end and a non-object entry each give null.
    if (!table.isArray() || table.size() <= index || !table[index].isObject())
        return nullptr;
    return &table[index];
}

// Reuses the const lookup. The returned pointer addresses an entry inside `root`, which the caller
// holds as mutable.
Json::Value* Element(Json::Value& root, const char* key, Json::ArrayIndex index) {
    return const_cast<Json::Value*>(Element(static_cast<const Json::Value&>(root), key, index));
}

// Reads a string member into `field`; true when the member is there and is a string.
template <std::size_t N>
bool ReadText(const Json::Value* element, const char* member, char (&field)[N]) {
    // A member of any other type, such as a number, leaves `field` unchanged and gives false.
    if (element == nullptr || !element->isMember(member) || !(*element)[member].isString())
        return false;
    SetField(field, (*element)[member].asString());
    return true;
}

// An integer member's value, when it is there and fits an int.
std::optional<int> ReadInt(const Json::Value* element, const char* member) {
    // Non-integers, and integers outside the range of int, read as absent.
    if (element == nullptr || !element->isMember(member) || !(*element)[member].isInt())
        return std::nullopt;
    return (*element)[member].asInt();
}

template <std::size_t N>
void Assign(Json::Value* element, const char* member, const char (&field)[N], bool hasColumn) {
    if (element != nullptr && hasColumn && element->isMember(member))
        (*element)[member] = std::string(FieldText(field));
}

} // namespace

bool ReadJsonSummary(std::string& error, config_value_stu& summary, const std::string& sourcePath) {
    // Resets the summary so that fields absent from the file read as empty rather than keeping
    // values from an earlier call.
    summary = config_value_stu{};
    CJsonFile file;
    if (!file.Load(sourcePath)) {
        error = "Failed to load the JSON file.";
        return false;
    }
    const Json::Value& root = file.Root();
    if (!CheckTables(root, error))
        return false;
    ReadText(Element(root, kLoidTable, 0), "aucLoidName", summary.loid);
    ReadText(Element(root, kLoidTable, 0), "aucLoidPasswd", summary.loidPassword);
    ReadText(Element(root, kPloamTable, 0), "aucPasswd", summary.ploamPassword);
    ReadText(Element(root, kAccountTable, 0), "aucUserAccountPassword", summary.loginPassword);
    const Json::Value* first = Element(root, kSsidTable, 0);
    const Json::Value* fifth = Element(root, kSsidTable, kSsid5gElement);
    const bool ssid24 = ReadText(first, "aucSSIDName", summary.ssid24g);
    ReadText(first, "aucPreSharedKey", summary.wlanPsk24g);
    const bool ssid5 = ReadText(fifth, "aucSSIDName", summary.ssid5g);
    ReadText(fifth, "aucPreSharedKey", summary.wlanPsk5g);

    if (HasKey(root, kWanTable) && root[kWanTable].isArray() && !root[kWanTable].empty()) {
        const Json::ArrayIndex size = root[kWanTable].size();
        // The record holds ten entries; later ones are not read.
        for (Json::ArrayIndex i = 0; i < size && i < kMaxWanEntries; ++i) {
            const Json::Value* wan = Element(root, kWanTable, i);
            if (wan == nullptr)
                continue;
            ReadText(wan, "aucWanName", summary.wanName[i]);
            // An absent or non-integer ucAddressingType compares unequal to 3, so channelMode
            // stays empty. A value of 3 is recorded as mode "2", which ValidateRow treats as a PPP
            // group.
            if (ReadInt(wan, "ucAddressingType") == 3)
                SetField(summary.channelMode[i], "2");
            if (const auto vid = ReadInt(wan, "ulVlanIdMark"))
                SetField(summary.vid[i], std::to_string(*vid));
            ReadText(wan, "aucUsername", summary.pppUser[i]);
            ReadText(wan, "aucPassword", summary.pppPassword[i]);
        }
        // Capped at kMaxWanEntries, the same limit as the loop above.
        summary.wanCount = static_cast<std::int32_t>(
            size < static_cast<Json::ArrayIndex>(kMaxWanEntries) ? size : kMaxWanEntries);
    }
    // has5g needs both SSID names to have been read as strings.
    summary.has5g = ssid24 && ssid5 ? 1 : 0;
    return true;
}

namespace {

// The styled text of `path` with the row's values assigned.
bool RewrittenJson(std::string& error, const config_value_stu& row, const SheetColumns& columns,
                   const std::string& path, std::string& text) {
    CJsonFile file;
    if (!file.Load(path)) {
        error = "Failed to load the JSON file.";
        return false;
    }
    Json::Value& root = file.Root();
    if (!CheckTables(root, error))
        return false;
    Assign(Element(root, kLoidTable, 0), "aucLoidName", row.loid, true);
    Assign(Element(root, kLoidTable, 0), "aucLoidPasswd", row.loidPassword, true);
    Assign(Element(root, kPloamTable, 0), "aucPasswd", row.ploamPassword, true);
    Assign(Element(root, kAccountTable, 0), "aucUserAccountPassword", row.loginPassword, true);
    Json::Value* first = Element(root, kSsidTable, 0);
    Assign(first, "aucSSIDName", row.ssid24g, columns.wireless);
    Assign(first, "aucPreSharedKey", row.wlanPsk24g, columns.wireless);
    Json::Value* fifth = Element(root, kSsidTable, kSsid5gElement);
    Assign(fifth, "aucSSIDName", row.ssid5g, columns.wireless5g);
    Assign(fifth, "aucPreSharedKey", row.wlanPsk5g, columns.wireless5g);

    if (HasKey(root, kWanTable) && root[kWanTable].isArray() && !root[kWanTable].empty()) {
        const Json::ArrayIndex size = root[kWanTable].size();
        for (Json::ArrayIndex i = 0; i < size && i < kMaxWanEntries; ++i) {
            Json::Value* wan = Element(root, kWanTable, i);
            // WAN entries beyond the number of groups the sheet has keep their name.
            const bool inSheet = static_cast<int>(i) < columns.wanGroups;
            Assign(wan, "aucWanName", row.wanName[i], inSheet);
            // Converted with DecimalValue so the member is written as a number, not as text.
            if (wan != nullptr && columns.vid[i] && wan->isMember("ulVlanIdMark"))
                (*wan)["ulVlanIdMark"] = DecimalValue(FieldText(row.vid[i]));
            Assign(wan, "aucUsername", row.pppUser[i], columns.ppp[i]);
            Assign(wan, "aucPassword", row.pppPassword[i], columns.ppp[i]);
        }
    }
    // Gives the styled serialization; nothing is written to disk here.
    text = file.Text();
    return true;
}

// The note for a failed save, then the path and the reason on a line of their own.
std::string SaveFailure(const std::string& failure) {
    return Utf16ToUtf8(TranslateText(u"The json SaveToFile fail.")) + "\n" + failure;
}

} // namespace

bool RewriteJson(std::string& error, const config_value_stu& row, const SheetColumns& columns,
                 const std::string& outputPath) {
    std::string text, failure;
    // Reads and replaces the same path, so the file's own content serves as the template.
    if (!RewrittenJson(error, row, columns, outputPath, text))
        return false;
    if (!ReplaceWholeFile(outputPath, text, failure)) {
        error = SaveFailure(failure);
        return false;
    }
    return true;
}

bool MakeDeviceJson(DeviceContent& content, const config_value_stu& row, const std::string& mac,
                    const std::string& folder, std::string& note) {
    content.deviceConfigPath = folder + DeviceFileName(mac, ".json");
    // The whole text is made first and written once: a failure leaves no file of this attempt.
    std::string text, failure;
    // Without a spreadsheet, the source file is copied byte for byte and never parsed.
    if (content.sheetPath.empty()) {
        if (!ReadWholeFile(content.sourcePath, text, failure)) {
            note = SaveFailure(failure);
            return false;
        }
    } else {
        // The fields to assign are worked out from this row and the summary.
        const SheetColumns columns = ColumnsOfRow(content.summary, content.wirelessColumns, row);
        if (!RewrittenJson(note, row, columns, content.sourcePath, text))
            return false;
    }
    if (!ReplaceWholeFile(content.deviceConfigPath, text, failure)) {
        note = SaveFailure(failure);
        return false;
    }
    return true;
}

} // namespace lumicord
