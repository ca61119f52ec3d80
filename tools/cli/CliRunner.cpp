/*
 * Dispatches the commands and holds the steps the sending commands share: choosing the adapter by
 * name, scanning, resolving the target MACs, following a started batch and printing its report.
 * Scan fills both the manager's device list and the store's rows. ScanForTargets then reads the
 * manager's list, and FollowBatch reads the store, so a scan has to come before either. RunCli
 * runs CheckBeforeRun first, and the sending commands run through RunRounds.
 */
#include "CliRunner.h"

#include "CliAntiTheft.h"
#include "CliChecks.h"
#include "CliSteps.h"

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CliContent.h"
#include "CliCustomize.h"
#include "CliRounds.h"
#include "link/AcTransmitManage.h"
#include "link/BatchTarget.h"
#include "link/ScanProgress.h"
#include "platform/FixedField.h"
#include "platform/JsonString.h"
#include "platform/TerminalText.h"
#include "platform/TextConversion.h"
#include "records/BatchProgress.h"
#include "records/CSqlManagement.h"

namespace lumicord::cli {
namespace {

std::string DisplayText(const local_adapter_stu& adapter) {
    return Utf16ToUtf8(AdapterDisplayText(adapter));
}

// strnlen stops at the array's size, so a name filling the whole field without a terminator still
// yields at most that many bytes.
std::string AdapterName(const local_adapter_stu& adapter) {
    return std::string(adapter.adapter_name,
                       strnlen(adapter.adapter_name, sizeof adapter.adapter_name));
}

std::string StatusText(int code) {
    return Utf16ToUtf8(OperateStatusText(code));
}

// ResultNotStarted, and any value not named in the switch, fall through to "not started".
const char* ResultText(DeviceResult result) {
    switch (result) {
    case ResultSuccess:
        return "success";
    case ResultFailed:
        return "failed";
    case ResultInProgress:
        return "in progress";
    case ResultNotStarted:
        break;
    }
    return "not started";
}

std::string JsonText(const std::string& text) {
    // Appended in steps: gcc 12 at -O3 misreads "\"" + text as an overlapping copy.
    std::string json(1, '"');
    json += JsonStringEscape(text);
    json += '"';
    return json;
}

int CountRows(CSqlManagement& store) {
    return store.CountDevices().rows;
}

// Says so when the scan found more devices than the list holds: those beyond were not listed.
void NoteFullDeviceList(const AcTransmitManage& manager, std::FILE* err) {
    // DevicesRefused counts replies dropped because the list was full, and MaxDevices gives how
    // many were kept.
    if (manager.DevicesRefused() > 0)
        std::fprintf(err,
                     "device list full: %zu devices listed, replies of further devices "
                     "ignored\n",
                     manager.MaxDevices());
}

} // namespace

// Makes `wanted` (an interface name or a display text) the link's adapter.
bool ChooseAdapterNamed(AcTransmitManage& manager, const std::string& wanted, std::FILE* err) {
    std::vector<local_adapter_stu> adapters;
    manager.RefreshAdapters(adapters);
    for (const local_adapter_stu& adapter : adapters) {
        if (!IsAdapterNamed(adapter, wanted))
            continue;
        manager.ChooseAdapter(adapter);
        // An empty capture device name means the chosen adapter cannot be captured on, and the
        // caller turns this false into ExitAdapter.
        if (manager.CaptureDeviceName()[0] == '\0') {
            std::fprintf(err, "no capture device for adapter %s\n", wanted.c_str());
            return false;
        }
        return true;
    }
    std::fprintf(err, "no adapter named %s (see `lumicord-cli adapters`)\n", wanted.c_str());
    return false;
}

// The adapter page's scan: clear, request, then one tick per timer period until the count
// stops growing.
void Scan(AcTransmitManage& manager, CSqlManagement& store, const CliTimings& timings) {
    // The device list and the store are emptied before the broadcast, so the row count watched
    // below counts only this scan's replies. CScanProgress gets the count each tick and decides
    // whether to rebroadcast or stop.
    manager.Init();
    manager.ClearDevices();
    store.DeleteAll();
    manager.BroadcastDiscovery();
    CScanProgress progress;
    for (;;) {
        std::this_thread::sleep_for(timings.tick);
        const ScanStep step = progress.OnTick(CountRows(store));
        if (step == ScanStep::Finished)
            return;
        if (step == ScanStep::Rebroadcast)
            manager.BroadcastDiscovery();
    }
}

int ScanForTargets(const CliOptions& o, AcTransmitManage& manager, CSqlManagement& store,
                   std::FILE* err, const CliTimings& timings, std::vector<std::string>& targets,
                   bool& allFound) {
    if (!ChooseAdapterNamed(manager, o.adapter, err))
        return ExitAdapter;
    Scan(manager, store, timings);
    NoteFullDeviceList(manager, err);
    const std::vector<ap_discover_stu> devices = manager.Devices();
    std::vector<std::string> missing;
    targets.clear();
    if (o.all) {
        for (const ap_discover_stu& d : devices)
            targets.push_back(std::string(FieldText(d.mac)));
    } else {
        // Keeps the order of the command line in both targets and missing; a named MAC is found
        // when it equals a listed device's MAC text exactly.
        for (const std::string& mac : o.macs) {
            bool found = false;
            for (const ap_discover_stu& d : devices)
                found = found || mac == std::string(FieldText(d.mac));
            (found ? targets : missing).push_back(mac);
        }
    }
    for (const std::string& mac : missing)
        std::fprintf(err, "%s: not found on the segment\n", mac.c_str());
    allFound = missing.empty();
    // With no target, nothing is started and the command ends with ExitSomeFailed.
    if (targets.empty()) {
        std::fprintf(err, "no device to send to\n");
        return ExitSomeFailed;
    }
    return ExitOk;
}

namespace {

// How long the tool keeps listening once no transfer runs: one end-check period, for the
// outcome frames that follow a transfer's last acknowledgement.
constexpr int kOutcomeWaitSeconds = 3;

} // namespace

// One line per device of the batch, in the order asked for, from one listing of the store.
bool ReportBatch(const DeviceListing& listing, const std::vector<std::string>& targets,
                 std::FILE* out) {
    // A target missing from the listing is reported from a zeroed record, so it still gets its
    // line and cannot make the batch look complete.
    const auto rows = RowsByMac(listing.rows);
    bool allSucceeded = true;
    for (const std::string& mac : targets) {
        const auto found = rows.find(mac);
        const ap_info_stu row = found == rows.end() ? ap_info_stu{} : *found->second;
        const DeviceResult result =
            CombineStatuses(row.para_status, row.logo_status, row.antitheft_status);
        allSucceeded = allSucceeded && result == ResultSuccess;
        std::fprintf(out, "%s\tconfig: %s\tlogo: %s\tanti-theft: %s\tresult: %s\n", mac.c_str(),
                     StatusText(row.para_status).c_str(), StatusText(row.logo_status).c_str(),
                     StatusText(row.antitheft_status).c_str(), ResultText(result));
    }
    return allSucceeded;
}

// Every tick advances the page's follow, and the idle count resets while any transfer runs. The
// loop ends only after the page's follow is over and then either three idle ticks have passed or
// every device is final. For example, if the page ends at tick 15 and the last transfer stops at
// tick 20, the loop breaks at tick 23.
int FollowBatch(CSqlManagement& store, const AcTransmitManage& manager,
                const std::vector<std::string>& targets, bool allFound, std::FILE* out,
                const CliTimings& timings) {
    // The devices page's follow, which may end at 15 seconds with transfers still running;
    // the tool goes on until every transfer has ended (each is bounded by its resends) and
    // the outcomes that follow them had their time, or every device has its final result.
    CBatchProgress batch(store, targets);
    int idleSeconds = 0;
    for (;;) {
        std::this_thread::sleep_for(timings.tick);
        const bool pageOver = batch.OnSecond();
        idleSeconds = manager.RunningTransfers() > 0 ? 0 : idleSeconds + 1;
        if (pageOver && (idleSeconds >= kOutcomeWaitSeconds || batch.AllSelectedFinal()))
            break;
    }
    // If the listing cannot be read, an empty one stands in, and every target is then reported
    // from a zeroed record.
    const std::optional<DeviceListing> listing = store.ListDevices(SortByMac, true);
    const bool allSucceeded = ReportBatch(listing.value_or(DeviceListing{}), targets, out);
    // Success needs both every named device found and every target succeeded; anything less is
    // ExitSomeFailed.
    return allFound && allSucceeded ? ExitOk : ExitSomeFailed;
}

namespace {

int RunAdapters(AcTransmitManage& manager, std::FILE* out) {
    std::vector<local_adapter_stu> adapters;
    manager.RefreshAdapters(adapters);
    for (const local_adapter_stu& adapter : adapters)
        std::fprintf(out, "%s\t%s\n", DisplayText(adapter).c_str(), AdapterName(adapter).c_str());
    return ExitOk;
}

int RunScan(const CliOptions& o, AcTransmitManage& manager, CSqlManagement& store, std::FILE* out,
            std::FILE* err, const CliTimings& timings) {
    if (!ChooseAdapterNamed(manager, o.adapter, err))
        return ExitAdapter;
    Scan(manager, store, timings);
    NoteFullDeviceList(manager, err);
    const std::vector<ap_discover_stu> devices = manager.Devices();
    // The JSON form is an array with a comma before each element after the first, and no devices
    // give "[]".
    if (o.json)
        std::fputs("[", out);
    bool first = true;
    for (const ap_discover_stu& d : devices) {
        const std::string mac = std::string(FieldText(d.mac)),
                          ssid2 = std::string(FieldText(d.ssid2)),
                          ssid5 = std::string(FieldText(d.ssid5));
        const std::string key2 = std::string(FieldText(d.wpakey2)),
                          key5 = std::string(FieldText(d.wpakey5));
        if (o.json) {
            std::fprintf(out,
                         "%s\n {\"mac\": %s, \"ssid2\": %s, \"ssid5\": %s, \"wpakey2\": %s, "
                         "\"wpakey5\": %s}",
                         first ? "" : ",", JsonText(mac).c_str(), JsonText(ssid2).c_str(),
                         JsonText(ssid5).c_str(), JsonText(key2).c_str(), JsonText(key5).c_str());
        } else {
            // Text output passes device fields through TerminalText, while JSON output escapes
            // them instead.
            std::fprintf(out, "%s\t%s\t%s\t%s\t%s\n", mac.c_str(), TerminalText(ssid2).c_str(),
                         TerminalText(ssid5).c_str(), TerminalText(key2).c_str(),
                         TerminalText(key5).c_str());
        }
        first = false;
    }
    if (o.json)
        std::fputs(devices.empty() ? "]\n" : "\n]\n", out);
    return ExitOk;
}

// The job every device of a `send` batch gets (the addresses are filled in per device).
TransmitJob SendJob(const CliOptions& o) {
    // Command text makes the job an anti-theft job whatever paths are set. Otherwise the logo and
    // configuration paths choose the kind, as in customize.
    std::int32_t kind = JobAntiTheft;
    if (!o.hasCommandText)
        kind = o.logoPath.empty()     ? JobConfigFile
               : o.configPath.empty() ? JobLogo
                                      : JobLogoAndConfig;
    // Addresses are left empty here because they are filled in per device when the batch starts.
    TransmitJob job = MakeTransmitJob({}, {}, kind);
    SetJobText(job.logo_path, sizeof job.logo_path, o.logoPath);
    SetJobText(job.config_path, sizeof job.config_path, o.configPath);
    SetJobText(job.command_text, sizeof job.command_text, o.commandText);
    return job;
}

int RunSend(const CliOptions& o, AcTransmitManage& manager, CSqlManagement& store, std::FILE* out,
            std::FILE* err, const CliTimings& timings) {
    std::vector<std::string> targets;
    bool allFound = false;
    if (const int code = ScanForTargets(o, manager, store, err, timings, targets, allFound))
        return code;
    CLinkBatchTarget target(store, manager);
    const BatchStartResult started = StartBatch(target, targets, SendJob(o));
    for (const std::string& mac : started.notStarted)
        std::fprintf(err, "%s: transmitter could not be started\n", mac.c_str());
    return FollowBatch(store, manager, targets, allFound, out, timings);
}

} // namespace

int RunCli(const CliOptions& options, AcTransmitManage& manager, CSqlManagement& store,
           std::FILE* out, std::FILE* err, const CliTimings& timings) {
    // A nonzero check result ends the run before any command.
    if (const int code = CheckBeforeRun(options, manager, err))
        return code;
    switch (options.command) {
    case CliCommand::Adapters:
        return RunAdapters(manager, out);
    case CliCommand::Scan:
        return RunScan(options, manager, store, out, err, timings);
    case CliCommand::Send:
        // Send, anti-theft and customize run through RunRounds so --repeat applies to them;
        // adapters, scan, sheet and configs run once.
        return RunRounds(options, out,
                         [&] { return RunSend(options, manager, store, out, err, timings); });
    case CliCommand::Sheet:
        return RunSheet(options, manager, store, out, err, timings);
    case CliCommand::Configs:
        return RunConfigs(options, out, err);
    case CliCommand::AntiTheft:
        return RunRounds(options, out,
                         [&] { return RunAntiTheft(options, manager, store, out, err, timings); });
    case CliCommand::Customize:
        return RunRounds(options, out,
                         [&] { return RunCustomize(options, manager, store, out, err, timings); });
    case CliCommand::None:
        break;
    }
    // CliCommand::None, or any value the switch does not name, prints the general usage and
    // returns ExitUsage.
    std::fputs(CliUsage(CliCommand::None).c_str(), err);
    return ExitUsage;
}

} // namespace lumicord::cli
