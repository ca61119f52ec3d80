/*
 * Turns the anti-theft command-line options into the same fields the anti-theft page fills, checks
 * them with the page's validation and builds the command. It then scans for devices, starts one
 * job per target and follows the batch to its end. Parsing is split in two: TakeAntiTheftOption
 * consumes one argument at a time into AntiTheftOptions and collects errors, and
 * CheckAntiTheftOptions tests the combinations once all arguments are taken. AntiTheftFieldsFrom
 * layers a saved template under the options. RunAntiTheft builds and validates the command before
 * any scan, so a refused field ends the run with ExitUsage first.
 */
#include <algorithm>

#include "CliAntiTheft.h"

#include "CliArguments.h"
#include "CliChecks.h"
#include "CliRunner.h"
#include "CliSteps.h"
#include "content/AntiTheftCommand.h"
#include "content/AntiTheftTemplate.h"
#include "content/AntiTheftValidation.h"
#include "link/AntiTheftApply.h"
#include "platform/TextConversion.h"

namespace lumicord::cli {
namespace {

// One value-taking option: its flag, the AntiTheftOptions member it fills through a pointer to
// member, and a length limit where 0 means unchecked.
struct ValueOption {
    const char* name;
    std::optional<std::string> AntiTheftOptions::*field;
    std::size_t limit; // as many characters as the page's edit takes
};

// Searched in order by TakeAntiTheftOption. --template has limit 0 because its name is checked
// against the template file's sections instead.
const ValueOption kValueOptions[] = {
    {"--lock-code", &AntiTheftOptions::lockCode, kLockCodeLimit},
    {"--confirm", &AntiTheftOptions::confirm, kLockCodeLimit},
    {"--ac-name", &AntiTheftOptions::acName, kAcNameLimit},
    {"--dns1", &AntiTheftOptions::dns1, kDnsLimit},
    {"--dns2", &AntiTheftOptions::dns2, kDnsLimit},
    {"--template", &AntiTheftOptions::templateName, 0},
};

// The template's values that the command line does not replace take the options' limits: a
// value too long for the page's edit is refused, not sent.
bool TemplateValuesFit(const AntiTheftOptions& o, const AntiTheftFields& f, std::FILE* err) {
    // Each row pairs the command-line value, which wins when present, with the value loaded from
    // the template.
    const struct {
        const std::optional<std::string>& given;
        const std::u16string& loaded;
        const char* option;
        std::size_t limit;
    } values[] = {{o.acName, f.acName, "--ac-name", kAcNameLimit},
                  {o.dns1, f.primaryDns, "--dns1", kDnsLimit},
                  {o.dns2, f.secondaryDns, "--dns2", kDnsLimit}};
    for (const auto& value : values) {
        // Only template values that will be sent are checked, because a value given on the command
        // line replaces them and was measured when it was parsed. Lengths are UTF-16 code units,
        // so a character outside the basic plane counts twice.
        if (value.given || value.loaded.size() <= value.limit)
            continue;
        std::fprintf(err,
                     "template %s: its value for %s has %zu characters; %s takes at most %zu\n",
                     ShownArgument(*o.templateName).c_str(), value.option, value.loaded.size(),
                     value.option, value.limit);
        // Stops at the first value that is too long, so only one is reported.
        return false;
    }
    return true;
}

} // namespace

// Returns true when args[i] is an anti-theft option, even if it produced an error, and false
// otherwise so the caller can try its other options. A value option leaves i on the value it
// consumed. A missing value leaves i unchanged.
bool TakeAntiTheftOption(const std::vector<std::string>& args, std::size_t& i, AntiTheftOptions& o,
                         std::vector<std::string>& errors) {
    if (args[i] == "--disable") {
        o.disable = true;
        return true;
    }
    for (const ValueOption& option : kValueOptions) {
        if (args[i] != option.name)
            continue;
        if (i + 1 >= args.size()) {
            errors.push_back(std::string("option ") + option.name + " needs a value");
            return true;
        }
        const std::string& value = args[++i];
        // An over-long value is still stored after its error is recorded, so parsing goes on and
        // all problems are reported together. A repeated option keeps the last value.
        if (option.limit && Utf8ToUtf16(value).size() > option.limit)
            errors.push_back(std::string(option.name) + " takes at most " +
                             std::to_string(option.limit) + " characters");
        o.*option.field = value;
        return true;
    }
    return false;
}

// Runs after all arguments are taken. --confirm is not demanded here; the finished fields go
// through ValidateInputs in AntiTheftCommandFrom.
void CheckAntiTheftOptions(const AntiTheftOptions& o, std::vector<std::string>& errors) {
    if (!o.lockCode)
        errors.push_back("anti-theft needs --lock-code CODE");
    if (o.disable && (o.acName || o.dns1 || o.dns2))
        errors.push_back("--disable cannot be combined with --ac-name, --dns1 or --dns2");
}

std::string AntiTheftUsage() {
    return "Usage: lumicord-cli anti-theft -i ADAPTER --lock-code CODE [--confirm CODE]\n"
           "                              [--disable | --ac-name NAME [--dns1 ADDR] [--dns2 "
           "ADDR]]\n"
           "                              [--template NAME] (--all | MAC...)\n"
           "Checks the fields as the anti-theft page does, scans, sends the anti-theft command\n"
           "to the MACs given or to every device found, follows the batch until every transfer\n"
           "has ended and prints each device's statuses and result.\n"
           "  --lock-code CODE  the lock code (at most 32 characters)\n"
           "  --confirm CODE    the lock code again; required unless the protection is off\n"
           "  --disable         protection off: only the lock code is sent\n"
           "  --ac-name NAME    the AC name (at most 32 characters); turns protection on\n"
           "  --dns1, --dns2 ADDR  DNS servers, at most 15 characters: an IPv4 address\n"
           "                    (8.8.8.8) or a short IPv6 form (2001:db8::1); an omitted one is\n"
           "                    sent as 0.0.0.0\n"
           "  --template NAME   the protection switch, AC name and DNS of a saved template;\n"
           "                    the options given win over it\n"
           "Exit status: 0 every device succeeded, 1 some did not (\"Lockcode mismatch\" when a\n"
           "device refused the lock code), 2 bad usage or a field refused, 3 another copy of\n"
           "the program is running, 4 adapter not usable or no capture rights.\n";
}

bool AntiTheftFieldsFrom(const AntiTheftOptions& o, AntiTheftFields& f, std::FILE* err) {
    // Starts from AntiTheftFields' defaults, so nothing from an earlier call survives and, without
    // --template, the switch keeps its default.
    f = AntiTheftFields{};
    if (o.templateName) {
        // templateFile already holds the file's path; only the section name is checked here.
        const std::string& path = o.templateFile;
        CTemplateIni ini;
        if (!ini.LoadFile(path)) {
            std::fprintf(err, "%s\n", ini.ErrorText().c_str());
            return false;
        }
        const std::vector<std::string> names = ini.SectionNames();
        if (std::find(names.begin(), names.end(), *o.templateName) == names.end()) {
            std::fprintf(err, "no template named %s in %s\n",
                         ShownArgument(*o.templateName).c_str(), ShownArgument(path).c_str());
            return false;
        }
        LoadTemplate(ini, *o.templateName, f);
    }
    // An AC name or DNS on the command line means protection on, as on the page.
    if (o.acName || o.dns1 || o.dns2)
        f.switchOn = true;
    // --disable is applied last, so it overrides both the template's switch and the one implied
    // above. CheckAntiTheftOptions already refuses it together with --ac-name or a DNS option.
    if (o.disable)
        f.switchOn = false;
    // Runs once the switch is final and before the command-line values are copied in, since it
    // measures the template's own values. With protection off, they are not checked.
    if (o.templateName && f.switchOn && !TemplateValuesFit(o, f, err))
        return false;
    // The lock codes never come from the template. An absent one becomes an empty string in the
    // fields that ValidateInputs receives.
    f.lockCode = Utf8ToUtf16(o.lockCode.value_or(""));
    f.confirmLockCode = Utf8ToUtf16(o.confirm.value_or(""));
    if (o.acName)
        f.acName = Utf8ToUtf16(*o.acName);
    if (o.dns1)
        f.primaryDns = Utf8ToUtf16(*o.dns1);
    if (o.dns2)
        f.secondaryDns = Utf8ToUtf16(*o.dns2);
    return true;
}

// A template problem and a field the validation refuses both give ExitUsage. command is written
// only on success.
int AntiTheftCommandFrom(const AntiTheftOptions& o, std::string& command, std::FILE* err) {
    AntiTheftFields fields;
    if (!AntiTheftFieldsFrom(o, fields, err))
        return ExitUsage;
    const AntiTheftVerdict verdict = ValidateInputs(fields);
    if (!verdict.ok) {
        std::fprintf(err, "%s\n", Utf16ToUtf8(verdict.message).c_str());
        return ExitUsage;
    }
    command = BuildAntiTheftCommand(fields);
    return ExitOk;
}

int RunAntiTheft(const CliOptions& o, AcTransmitManage& manager, CSqlManagement& store,
                 std::FILE* out, std::FILE* err, const CliTimings& timings) {
    std::string command;
    // The nonzero test relies on ExitOk being 0. The command is checked before ScanForTargets, so
    // a refused field ends the run without a scan.
    if (const int code = AntiTheftCommandFrom(o.antiTheft, command, err))
        return code;

    std::vector<std::string> targets;
    bool allFound = false;
    // A nonzero code from the scan is returned as the run's exit status; otherwise targets holds
    // the MACs to send to.
    if (const int code = ScanForTargets(o, manager, store, err, timings, targets, allFound))
        return code;
    CLinkBatchTarget target(store, manager);
    const BatchStartResult started = StartAntiTheftJobs(target, targets, command);
    // Devices whose transmitter did not start are only reported here; the full target list still
    // goes to FollowBatch.
    for (const std::string& mac : started.notStarted)
        std::fprintf(err, "%s: transmitter could not be started\n", mac.c_str());
    return FollowBatch(store, manager, targets, allFound, out, timings);
}

} // namespace lumicord::cli
