/*
 * Backs the sheet and configs commands: reads their arguments and reads a configuration file's
 * summary, chosen by its extension. It then writes either the per-device spreadsheet or one
 * configuration file per device. A DeviceContent carries the MAC list, the summary and the sheet
 * rows between the steps. ReadSummary runs first because the sheet checks and the per-device
 * writers work from the content it fills. Every refusal is one line on err, and failures after the
 * arguments are accepted return ExitSomeFailed.
 */
#include "CliContent.h"

#include <algorithm>
#include <cctype>

#include "CliChecks.h"
#include "CliSteps.h"

#include "content/DeviceSheet.h"
#include "content/FieldValidation.h"
#include "content/JsonConfig.h"
#include "content/XmlConfig.h"
#include "link/MacText.h"
#include "platform/ProgramDirectory.h"
#include "platform/TextConversion.h"

namespace lumicord::cli {
namespace {

enum class ConfigKind { Unknown, Xml, Json };

// The extension test ignores case, so "Cfg.XML" is Xml. ".json" is tried only when ".xml" does not
// match, and "a.xml.bak" is Unknown.
ConfigKind KindOf(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto endsWith = [&](const char* tail) {
        const std::size_t n = std::char_traits<char>::length(tail);
        return lower.size() >= n && lower.compare(lower.size() - n, n, tail) == 0;
    };
    return endsWith(".xml")    ? ConfigKind::Xml
           : endsWith(".json") ? ConfigKind::Json
                               : ConfigKind::Unknown;
}

} // namespace

bool HasConfigExtension(const std::string& path) {
    return KindOf(path) != ConfigKind::Unknown;
}

// Any path that is not .xml, an unknown extension included, is read as JSON. The argument parser
// refuses unknown extensions first for sheet and configs. The source path is recorded even when
// reading fails.
bool ReadSummary(DeviceContent& content, const std::string& path, std::FILE* err) {
    content.sourcePath = path;
    if (KindOf(path) == ConfigKind::Xml) {
        if (ReadXmlSummary(content.summary, path))
            return true;
        std::fprintf(err, "Failed to open the XML file: %s\n", ShownArgument(path).c_str());
        return false;
    }
    std::string error;
    if (ReadJsonSummary(error, content.summary, path))
        return true;
    std::fprintf(err, "%s\n", error.c_str());
    return false;
}

bool ReadCheckedSheet(DeviceContent& content, const std::string& sheetPath, std::FILE* err) {
    content.sheetPath = sheetPath;
    content.wirelessColumns = SheetHasWirelessColumns(sheetPath);
    // sheetPath and wirelessColumns are set on the content before it is passed here.
    if (!ReadDeviceSheet(content)) {
        std::fprintf(err, "Obtaining excel format information is incorrect!\n");
        return false;
    }
    // A missing device first: the rows are then the selected devices' own, and no check of a
    // row read from an empty sheet line names an empty MAC.
    const std::string missing = MissingDeviceRow(content.rows, content.macs);
    if (!missing.empty()) {
        std::fprintf(err, "%s\n", Utf16ToUtf8(MissingRowNote(missing)).c_str());
        return false;
    }
    // Only the selected devices' rows are checked, in device order.
    content.rows = RowsForDevices(content.rows, content.macs);
    std::u16string note;
    if (!ValidateDeviceRows(content.rows, content.summary, content.wirelessColumns, note)) {
        std::fprintf(err, "%s\n", Utf16ToUtf8(note).c_str());
        return false;
    }
    return true;
}

namespace {

// For example, "out" becomes "out/" and "out/" stays as it is.
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

// Parsing starts at `from`, the index just after the command word. An option only points `target`
// at its field, and the shared TakeValue call below reads the value. -i is valid only for sheet
// and --sheet only for configs; in the other command each is an unknown option.
bool ParseContentArguments(const std::vector<std::string>& args, std::size_t from, CliOptions& o,
                           std::vector<std::string>& errors) {
    const bool sheet = o.command == CliCommand::Sheet;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string* target = nullptr;
        if (arg == "-h" || arg == "--help")
            o.help = true;
        else if (arg == "--config")
            target = &o.configPath;
        else if (arg == "--out")
            target = &o.outPath;
        else if (!sheet && arg == "--sheet")
            target = &o.sheetPath;
        else if (sheet && (arg == "-i" || arg == "--interface"))
            target = &o.adapter;
        else if (!arg.empty() && arg[0] == '-')
            errors.push_back("unknown option: " + ShownArgument(arg));
        else
            AddMacArgument(arg, o, errors);
        // TakeValue moves i onto the value, so the loop's ++i skips it.
        if (target != nullptr)
            TakeValue(args, i, arg, *target, errors);
    }
    // With --help the required-option checks are skipped.
    if (o.help)
        return errors.empty();
    if (o.configPath.empty())
        errors.push_back("--config FILE is required");
    else if (KindOf(o.configPath) == ConfigKind::Unknown)
        errors.push_back("Modify file is not .xml or .json file!");
    if (o.outPath.empty())
        errors.push_back(sheet ? "--out SHEET.xls is required" : "--out DIR is required");
    if (o.macs.empty())
        errors.push_back("give the MAC addresses of the devices");
    return errors.empty();
}

std::string ContentUsage(CliCommand command) {
    if (command == CliCommand::Sheet)
        return "Usage: lumicord-cli sheet --config FILE --out SHEET.xls [-i ADAPTER] MAC...\n"
               "Writes the per-device spreadsheet for these devices from the XML or JSON\n"
               "configuration FILE. With -i the segment is scanned first and the sheet carries\n"
               "the SSIDs and keys each device reported; without, it has no wireless columns.\n";
    return "Usage: lumicord-cli configs --config FILE [--sheet SHEET.xls] --out DIR MAC...\n"
           "Writes one configuration file per device into DIR (its MAC without colons, .xml or\n"
           ".json). With --sheet, each device gets the row with its MAC (by position when the\n"
           "mac column is empty; wireless columns when the sheet has ssid_2.4g); a device\n"
           "without a row or the first invalid field is printed and nothing is written\n"
           "(exit status 1). Without --sheet every device gets a copy of FILE.\n";
}

// The optional scan runs after the summary is read and before the sheet is written, so the store
// holds the devices' reports when the sheet is made. A failed summary or sheet gives
// ExitSomeFailed, not ExitUsage.
int RunSheet(const CliOptions& o, AcTransmitManage& manager, CSqlManagement& store, std::FILE* out,
             std::FILE* err, const CliTimings& timings) {
    DeviceContent content;
    content.macs = o.macs;
    if (!ReadSummary(content, o.configPath, err))
        return ExitSomeFailed;
    if (!o.adapter.empty()) {
        if (!ChooseAdapterNamed(manager, o.adapter, err))
            return ExitAdapter;
        Scan(manager, store, timings);
    }
    std::string note;
    if (!WriteDeviceSheetTo(content, store, ProgramDirectory() + "ExcelTemplate/Template.xls",
                            o.outPath, note)) {
        if (!note.empty())
            std::fprintf(err, "%s\n", note.c_str());
        std::fprintf(err, "Create excel fields Info error!\n");
        return ExitSomeFailed;
    }
    std::fprintf(out, "wrote %s (%zu devices, wireless columns %s)\n", o.outPath.c_str(),
                 content.macs.size(), content.wirelessColumns ? "on" : "off");
    return ExitOk;
}

int RunConfigs(const CliOptions& o, std::FILE* out, std::FILE* err) {
    DeviceContent content;
    content.macs = o.macs;
    if (!ReadSummary(content, o.configPath, err))
        return ExitSomeFailed;
    // Without --sheet, each MAC gets one default row, so rows[i] is valid for every device.
    std::vector<config_value_stu> rows(content.macs.size(), config_value_stu{});
    if (!o.sheetPath.empty()) {
        if (!ReadCheckedSheet(content, o.sheetPath, err))
            return ExitSomeFailed;
        rows = content.rows;
    }
    const std::string folder = WithSlash(o.outPath);
    // ParseContentArguments refused unknown extensions, so anything that is not XML here is JSON.
    const bool xml = KindOf(o.configPath) == ConfigKind::Xml;
    for (std::size_t i = 0; i < content.macs.size(); ++i) {
        std::string note;
        const bool made = xml ? MakeDeviceXml(content, rows[i], content.macs[i], folder, note)
                              : MakeDeviceJson(content, rows[i], content.macs[i], folder, note);
        // Work stops at the first device that cannot be made. The devices before it have already
        // had their lines printed on out.
        if (!made) {
            std::fprintf(err, "%s: %s\n", content.macs[i].c_str(), note.c_str());
            return ExitSomeFailed;
        }
        // deviceConfigPath is read right after this device's make call returns.
        std::fprintf(out, "%s\t%s\n", content.macs[i].c_str(), content.deviceConfigPath.c_str());
    }
    return ExitOk;
}

} // namespace lumicord::cli
