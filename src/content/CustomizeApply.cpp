/*
 * Starts one transmit job per selected device for a customization request. KindOf turns the
 * configuration name into XML, JSON or no file. StartCustomizeJobs first checks the sheet for a
 * missing device row and returns before anything changes. It then picks one row per device, resets
 * all statuses, and for each device in order makes its file, fills a TransmitJob and starts it. A
 * device whose file cannot be made stops the loop. A device with an unparsable MAC or a path too
 * long for the job is listed as not started, and the loop goes on.
 */
#include "content/CustomizeApply.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "content/JsonConfig.h"
#include "content/XmlConfig.h"
#include "platform/TextConversion.h"

namespace lumicord {
namespace {

enum class ConfigKind { None, Xml, Json };

// The configuration name's kind, compared in lower case; a name holding neither extension
// (or a logo-only batch) makes no file.
ConfigKind KindOf(const CustomizeRequest& request) {
    if (request.mode == JobLogo)
        return ConfigKind::None;
    std::string lower = request.configName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A substring test, not a suffix test, and XML is tested first: "a.XML.json" lowers to
    // "a.xml.json" and is taken as XML.
    if (lower.find(".xml") != std::string::npos)
        return ConfigKind::Xml;
    if (lower.find(".json") != std::string::npos)
        return ConfigKind::Json;
    return ConfigKind::None;
}

} // namespace

CustomizeApplyResult StartCustomizeJobs(CBatchTarget& target, DeviceContent& content,
                                        const CustomizeRequest& request) {
    CustomizeApplyResult result;
    const ConfigKind kind = KindOf(request);
    // Rows come from the sheet only when a file is to be made and a sheet was generated; otherwise
    // every device gets an all-zero row.
    const bool sheetRows = kind != ConfigKind::None && !content.sheetPath.empty();
    if (sheetRows) {
        // This check runs before ResetStatuses, so a stopped batch leaves every status as it was.
        const std::string missing = MissingDeviceRow(content.rows, content.macs);
        if (!missing.empty()) {
            result.stopped = true;
            result.stoppedMac = missing;
            result.note = Utf16ToUtf8(MissingRowNote(missing));
            return result;
        }
    }
    // rows is parallel to content.macs: rows[i] belongs to device i, in either branch.
    const std::vector<config_value_stu> rows =
        sheetRows ? RowsForDevices(content.rows, content.macs)
                  : std::vector<config_value_stu>(content.macs.size(), config_value_stu{});

    // Reset once for the whole batch, after the checks that can end it without any change.
    target.ResetStatuses();
    for (std::size_t i = 0; i < content.macs.size(); ++i) {
        const std::string& mac = content.macs[i];
        std::string note;
        std::string configPath;
        if (kind == ConfigKind::Xml || kind == ConfigKind::Json) {
            const bool made =
                kind == ConfigKind::Xml
                    ? MakeDeviceXml(content, rows[i], mac, request.dataFolder + "ModifyXml/", note)
                    : MakeDeviceJson(content, rows[i], mac, request.dataFolder + "ModifyJson/",
                                     note);
            // Ending here keeps the jobs already started for earlier devices; result.started
            // counts them.
            if (!made) {
                result.stopped = true;
                result.stoppedMac = mac;
                result.note = note;
                return result;
            }
            // The made file's path is read from content.deviceConfigPath; in logo-only mode
            // configPath stays empty.
            configPath = content.deviceConfigPath;
        }
        const std::optional<MacAddress> device = ParseMacText(mac);
        TransmitJob job = MakeTransmitJob({}, {}, request.mode);
        // A path cut to the job's field would name another file: such a job is not started.
        const bool fits = SetJobText(job.config_path, sizeof job.config_path, configPath) &&
                          SetJobText(job.logo_path, sizeof job.logo_path, request.logoPath);
        // The && chain calls StartDeviceJob only for a parsed MAC whose paths both fit; every
        // other device goes to notStarted.
        if (device && fits && StartDeviceJob(target, mac, *device, job))
            ++result.started;
        else
            result.notStarted.push_back(mac);
    }
    return result;
}

} // namespace lumicord
