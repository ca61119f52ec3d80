/*
 * Carries out the customize command: it parses the command's options, checks every input file
 * before any scan, and optionally saves a centred crop of an oversized logo. It then scans for the
 * target devices, pairs each one with its sheet row, starts one customization job per device, and
 * follows the batch until it can report. RunCustomize fixes that order, and a DeviceContent
 * carries the source path, the MACs and their rows from the sheet reading into StartCustomizeJobs.
 * Its macs and rows are kept position for position, so the row at index k belongs to the MAC at
 * index k.
 */
#include "CliCustomize.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CliChecks.h"
#include "CliContent.h"
#include "CliRounds.h"
#include "CliSteps.h"
#include "content/CustomizeApply.h"
#include "content/LogoCropGeometry.h"
#include "link/MacText.h"
#include "link/TransmitJob.h"
#include "platform/LocalClock.h"
#include "ui/image/LogoFile.h"

namespace lumicord::cli {
namespace {

// The sheet's rows for `macs`, in their order: each device's own row, matched by MAC (by
// position when the sheet has no mac column). False with the refusal printed.
bool SheetRowsFor(const CliOptions& o, const std::vector<std::string>& macs, DeviceContent& content,
                  std::FILE* err) {
    // Set first because ReadCheckedSheet matches the sheet against content.macs and returns
    // content.rows in that same order.
    content.macs = macs;
    return ReadCheckedSheet(content, o.sheetPath, err);
}

// The rows of the devices that answered, from the rows of the devices asked for.
std::vector<config_value_stu> RowsOfFound(const std::vector<config_value_stu>& askedRows,
                                          const std::vector<std::string>& asked,
                                          const std::vector<std::string>& found) {
    // Each found MAC's index in `asked` picks the row at that index, since askedRows was read in
    // asked's order. For example, asked {A, B, C} and found {A, C} give {row 0, row 2}. Found MACs
    // come from ScanForTargets, which keeps only named MACs that answered.
    std::vector<config_value_stu> rows;
    for (const std::string& mac : found) {
        const auto at = std::find(asked.begin(), asked.end(), mac);
        rows.push_back(askedRows.at(static_cast<std::size_t>(at - asked.begin())));
    }
    return rows;
}

// The parser guarantees at least one path is set: without --config the job sends only the logo,
// without --logo only the configuration, and otherwise both.
int Mode(const CliOptions& o) {
    if (o.configPath.empty())
        return JobLogo;
    return o.logoPath.empty() ? JobConfigFile : JobLogoAndConfig;
}

} // namespace

// Walks the arguments once and leaves cross-option rules until after the loop, so option order
// does not matter. Path options only point `target` at a field, and a single TakeValue call after
// the chain fills it. Round options are delegated, and any other dash argument is unknown.
// Everything else is a MAC.
bool ParseCustomizeArguments(const std::vector<std::string>& args, std::size_t from, CliOptions& o,
                             std::vector<std::string>& errors) {
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string* target = nullptr;
        if (arg == "-h" || arg == "--help")
            o.help = true;
        else if (arg == "-i" || arg == "--interface")
            target = &o.adapter;
        else if (arg == "--logo")
            target = &o.logoPath;
        else if (arg == "--config")
            target = &o.configPath;
        else if (arg == "--sheet")
            target = &o.sheetPath;
        else if (arg == "--crop-center")
            o.cropCenter = true;
        else if (arg == "--all")
            o.all = true;
        else if (TakeRoundOption(args, i, o, errors))
            continue;
        else if (!arg.empty() && arg[0] == '-')
            errors.push_back("unknown option: " + ShownArgument(arg));
        else
            AddMacArgument(arg, o, errors);
        // Sits after the whole chain, so the four path options share this one value-taking step.
        if (target != nullptr)
            TakeValue(args, i, arg, *target, errors);
    }
    // With --help, only the errors from the walk itself can refuse; the missing-option rules below
    // are skipped.
    if (o.help)
        return errors.empty();
    if (o.adapter.empty())
        errors.push_back("-i ADAPTER is required");
    if (o.logoPath.empty() && o.configPath.empty())
        errors.push_back("customize needs --logo FILE, --config FILE or both");
    if (o.cropCenter && o.logoPath.empty())
        errors.push_back("--crop-center needs --logo FILE");
    if (!o.sheetPath.empty() && o.configPath.empty())
        errors.push_back("--sheet needs --config FILE");
    if (!o.configPath.empty() && !HasConfigExtension(o.configPath))
        errors.push_back("Modify file is not .xml or .json file!");
    // The logo path has to fit a job's fixed path field together with its terminator: with
    // kJobPathSize N, paths of up to N-1 bytes pass.
    if (o.logoPath.size() >= kJobPathSize)
        errors.push_back("file path is longer than " + std::to_string(kJobPathSize - 1) +
                         " bytes: " + ShownArgument(o.logoPath));
    // Refuses both --all with MACs (true == true) and neither of them (false == false), so exactly
    // one way of choosing devices remains.
    if (o.all == !o.macs.empty())
        errors.push_back("customize needs MAC addresses or --all, not both");
    return errors.empty();
}

std::string CustomizeUsage() {
    return "Usage: lumicord-cli customize -i ADAPTER [--logo FILE [--crop-center]]\n"
           "                              [--config FILE [--sheet SHEET.xls]] (--all | MAC...)\n"
           "Does what Apply on the device customization page does: sends the logo and/or a\n"
           "configuration to the MACs given or to every device found, follows the batch until\n"
           "every transfer has ended and prints each device's statuses and result, as `send`\n"
           "does.\n"
           "  --logo FILE      a PNG, JPEG or BMP logo; one of up to 229 x 51 pixels is sent\n"
           "                   as it is, a larger one is refused unless --crop-center is given\n"
           "  --crop-center    send the centre of a larger logo, cropped to 229 x 51 as the\n"
           "                   crop dialog does at once, saved in ModifyPicture/ as JPEG\n"
           "  --config FILE    an XML or JSON configuration; without --sheet every device gets\n"
           "                   an identical copy under its own name (ModifyXml/, ModifyJson/)\n"
           "  --sheet SHEET    the per-device spreadsheet (from `sheet` or the page): each\n"
           "                   device gets the configuration rewritten with the row of its MAC\n"
           "Every file is checked before the scan. Nothing is sent when a sheet has no row for\n"
           "a device or a field is refused; the message is the page's.\n"
           "Exit status: 0 every device succeeded, 1 some did not, or the sheet was refused,\n"
           "2 bad usage or a file missing, unreadable or not fitting, 3 another copy of the\n"
           "program is running, 4 adapter not usable or no capture rights.\n";
}

// Clears crop first so that every early return leaves it false. Checks run in order, logo then
// configuration then sheet, and the first failure returns ExitUsage.
int CheckCustomizeFiles(const CliOptions& o, bool& crop, std::FILE* err) {
    crop = false;
    if (!o.logoPath.empty()) {
        if (!CheckInputFile("--logo", o.logoPath, err))
            return ExitUsage;
        const std::optional<LogoSize> size = LogoImageSize(o.logoPath);
        if (!size) {
            std::fprintf(err, "not a PNG, JPEG or BMP image: %s\n",
                         ShownArgument(o.logoPath).c_str());
            return ExitUsage;
        }
        // Either dimension over the logo area is enough: a logo wider than kLogoWidth but no
        // taller than kLogoHeight still needs cropping.
        crop = size->width > kLogoWidth || size->height > kLogoHeight;
        if (crop && !o.cropCenter) {
            std::fprintf(err,
                         "the logo %s is %d x %d pixels, larger than %d x %d: crop it, or give "
                         "--crop-center to send its centre\n",
                         ShownArgument(o.logoPath).c_str(), size->width, size->height, kLogoWidth,
                         kLogoHeight);
            return ExitUsage;
        }
    }
    if (!o.configPath.empty() && !CheckInputFile("--config", o.configPath, err))
        return ExitUsage;
    if (!o.sheetPath.empty() && !CheckInputFile("--sheet", o.sheetPath, err))
        return ExitUsage;
    return ExitOk;
}

// Without crop, the given path is returned unchanged. With crop, the centred crop is saved under
// the data folder, the current local time is passed along, and the saved file's path is returned.
// The empty string is the failure signal.
std::string LogoToSend(const CliOptions& o, bool crop, std::FILE* err) {
    if (!crop)
        return o.logoPath;
    std::string error;
    const std::string saved =
        SaveCenteredLogoCrop(o.logoPath, o.dataFolder, ReadLocalTime(), error);
    if (saved.empty())
        std::fprintf(err, "cannot save the cropped logo: %s\n", error.c_str());
    else
        std::fprintf(err, "sending the centre of %s, saved as %s\n", o.logoPath.c_str(),
                     saved.c_str());
    return saved;
}

int RunCustomize(const CliOptions& o, AcTransmitManage& manager, CSqlManagement& store,
                 std::FILE* out, std::FILE* err, const CliTimings& timings) {
    bool crop = false;
    if (const int code = CheckCustomizeFiles(o, crop, err))
        return code;
    DeviceContent content;
    content.sourcePath = o.configPath;
    const bool sheet = !o.sheetPath.empty();
    // The summary is read only when a sheet is given, and before the sheet, because the sheet is
    // checked against that configuration.
    if (sheet && !ReadSummary(content, o.configPath, err))
        return ExitSomeFailed;
    // Devices named on the command line: the sheet is read and checked before the scan (and
    // before a crop is saved, so a refused sheet leaves nothing behind).
    if (sheet && !o.all && !SheetRowsFor(o, o.macs, content, err))
        return ExitSomeFailed;
    // The crop is saved only once the sheet checks have passed.
    const std::string logo = LogoToSend(o, crop, err);
    // An empty result is only a failure when a logo was asked for; without --logo, the empty path
    // is the expected value.
    if (logo.empty() && !o.logoPath.empty())
        return ExitUsage;

    std::vector<std::string> targets;
    bool allFound = false;
    if (const int code = ScanForTargets(o, manager, store, err, timings, targets, allFound))
        return code;
    // With --all, the device set is known only after the scan, so the sheet is read now against
    // the found MACs. With named MACs, every asked row was already checked, and those rows are
    // narrowed to the devices that answered so they line up with targets.
    if (sheet) {
        if (o.all) {
            if (!SheetRowsFor(o, targets, content, err))
                return ExitSomeFailed;
        } else {
            content.rows = RowsOfFound(content.rows, o.macs, targets);
        }
    }
    // Replaced by the found devices so jobs go only to them, still in step with content.rows.
    content.macs = targets;

    CLinkBatchTarget target(store, manager);
    // Devices that could not be started are only reported. FollowBatch still lists them, with
    // their statuses, among every target.
    const CustomizeApplyResult started =
        StartCustomizeJobs(target, content, {Mode(o), logo, o.configPath, o.dataFolder});
    for (const std::string& mac : started.notStarted)
        std::fprintf(err, "%s: transmitter could not be started\n", mac.c_str());
    if (started.stopped)
        std::fprintf(err, "%s: %s\n", started.stoppedMac.c_str(), started.note.c_str());
    return FollowBatch(store, manager, targets, allFound, out, timings);
}

} // namespace lumicord::cli
