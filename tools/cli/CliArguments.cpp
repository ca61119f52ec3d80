/*
 * Turns the argument list into a CliOptions in two stages. A first loop accepts help and version
 * flags until it meets a command word. Sheet, configs and customize then hand the rest to their
 * own parsers, while the other commands share one loop whose accepted options depend on the
 * command. Anti-theft and round options are offered to their own take functions before any word
 * starting with '-' is refused, and bare words become MAC addresses for send and anti-theft.
 * Checks that need the whole line run last, so one call can report every bad argument as its own
 * error line.
 */
#include "CliArguments.h"

#include <algorithm>

#include "CliChecks.h"
#include "CliContent.h"
#include "CliCustomize.h"
#include "CliRounds.h"
#include "link/MacText.h"
#include "link/TransmitJob.h"

namespace lumicord::cli {
namespace {

// The match is exact and case-sensitive. Any other word, an option like "-x" included, gives None,
// which the caller reports as an unknown command.
CliCommand CommandNamed(const std::string& name) {
    if (name == "adapters")
        return CliCommand::Adapters;
    if (name == "scan")
        return CliCommand::Scan;
    if (name == "send")
        return CliCommand::Send;
    if (name == "anti-theft")
        return CliCommand::AntiTheft;
    if (name == "sheet")
        return CliCommand::Sheet;
    if (name == "configs")
        return CliCommand::Configs;
    if (name == "customize")
        return CliCommand::Customize;
    return CliCommand::None;
}

// These checks need the whole send line: exactly one of the file options or --command, non-empty
// command text, texts that fit the fixed job fields, and exactly one of --all or MACs. Each broken
// rule adds its own line, so several faults are reported together.
void CheckSendOptions(CliOptions& o, std::vector<std::string>& errors) {
    const bool files = !o.logoPath.empty() || !o.configPath.empty();
    if (!files && !o.hasCommandText)
        errors.push_back("send needs --logo FILE, --config FILE (or both) or --command TEXT");
    if (files && o.hasCommandText)
        errors.push_back("--command cannot be combined with --logo or --config");
    if (o.hasCommandText && o.commandText.empty())
        errors.push_back("--command needs a non-empty text");
    // A text is accepted only while it is shorter than kJobCommandSize, so the message gives
    // kJobCommandSize - 1 as the longest allowed length.
    if (o.commandText.size() >= kJobCommandSize)
        errors.push_back("--command text is longer than " + std::to_string(kJobCommandSize - 1) +
                         " bytes");
    // Both paths follow one rule. An option that was not given leaves an empty path, which always
    // passes.
    for (const std::string* path : {&o.logoPath, &o.configPath})
        if (path->size() >= kJobPathSize)
            errors.push_back("file path is longer than " + std::to_string(kJobPathSize - 1) +
                             " bytes: " + ShownArgument(*path));
    if (o.all && !o.macs.empty())
        errors.push_back("--all cannot be combined with MAC addresses");
    if (!o.all && o.macs.empty())
        errors.push_back("send needs MAC addresses or --all");
}

} // namespace

// Parsing and printing through MacText makes different spellings of one address the same text, so
// each address is kept once, in first-seen order. A repeated address is dropped without an error
// line.
void AddMacArgument(const std::string& arg, CliOptions& options, std::vector<std::string>& errors) {
    const auto mac = ParseMacText(arg);
    if (!mac) {
        errors.push_back("not a MAC address: " + ShownArgument(arg));
        return;
    }
    const std::string text = MacText(*mac);
    if (std::find(options.macs.begin(), options.macs.end(), text) == options.macs.end())
        options.macs.push_back(text);
}

// On success i is left on the value, so the caller's ++i steps past it. On failure neither i nor
// value changes.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
               std::string& value, std::vector<std::string>& errors) {
    if (i + 1 >= args.size()) {
        errors.push_back("option " + name + " needs a value");
        return false;
    }
    value = args[++i];
    return true;
}

bool ParseCliArguments(const std::vector<std::string>& args, CliOptions& o,
                       std::vector<std::string>& errors) {
    // The reset means a reused CliOptions keeps nothing from an earlier parse.
    o = CliOptions{};
    errors.clear();
    std::size_t i = 0;
    // The loop stops right after the command word, leaving i on the first argument that belongs to
    // the command. Help or version before the command are taken here. Any other word that is not a
    // command ends the parse at once.
    for (; i < args.size() && o.command == CliCommand::None; ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help")
            o.help = true;
        else if (arg == "--version")
            o.version = true;
        else if ((o.command = CommandNamed(arg)) == CliCommand::None)
            errors.push_back("unknown command: " + ShownArgument(arg));
        // Only an unknown-command line can be here, and nothing after it could be read correctly.
        if (!errors.empty())
            return false;
    }
    // These commands have their own option sets and required checks, so their parsers replace the
    // rest of this function, the -i check below included.
    if (o.command == CliCommand::Sheet || o.command == CliCommand::Configs)
        return ParseContentArguments(args, i, o, errors);
    if (o.command == CliCommand::Customize)
        return ParseCustomizeArguments(args, i, o, errors);
    // When no command word was found, i already equals args.size() and this loop does not run.
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Anti-theft takes what send takes except --logo, --config and --command, plus its own
        // options. Scan shares only the adapter option. Adapters accepts only help.
        const bool antiTheft = o.command == CliCommand::AntiTheft;
        const bool sends = o.command == CliCommand::Send || antiTheft;
        const bool scanOrSend = o.command == CliCommand::Scan || sends;
        std::string value;
        if (arg == "-h" || arg == "--help") {
            o.help = true;
        } else if (scanOrSend && (arg == "-i" || arg == "--interface")) {
            // When the value is missing the error is recorded and parsing goes on, so later faults
            // are reported too.
            if (TakeValue(args, i, arg, value, errors))
                o.adapter = value;
        } else if (o.command == CliCommand::Scan && arg == "--json") {
            o.json = true;
        } else if (o.command == CliCommand::Send && arg == "--logo") {
            if (TakeValue(args, i, arg, value, errors))
                o.logoPath = value;
        } else if (o.command == CliCommand::Send && arg == "--config") {
            if (TakeValue(args, i, arg, value, errors))
                o.configPath = value;
        } else if (o.command == CliCommand::Send && arg == "--command") {
            if (TakeValue(args, i, arg, value, errors)) {
                o.commandText = value;
                o.hasCommandText = true;
            }
        } else if (sends && arg == "--all") {
            o.all = true;
        } else if (antiTheft && TakeAntiTheftOption(args, i, o.antiTheft, errors)) {
        } else if (sends && TakeRoundOption(args, i, o, errors)) {
        } else if (!arg.empty() && arg[0] == '-') {
            // This is reached only after TakeAntiTheftOption and TakeRoundOption have both
            // declined the argument, so their options never land here.
            errors.push_back("unknown option: " + ShownArgument(arg));
        } else if (!sends) {
            // For adapters and scan, a bare word is never valid.
            errors.push_back("unexpected argument: " + ShownArgument(arg));
        } else {
            // Only send and anti-theft reach here.
            AddMacArgument(arg, o, errors);
        }
    }
    // Help and version skip the whole-line checks, so `send --help` works without -i. Only the
    // errors found while reading count.
    if (o.help || o.version)
        return errors.empty();
    // This is reached with an empty argument list.
    if (o.command == CliCommand::None)
        errors.push_back(
            "no command given (adapters, scan, send, sheet, configs, customize or anti-theft)");
    if ((o.command == CliCommand::Scan || o.command == CliCommand::Send ||
         o.command == CliCommand::AntiTheft) &&
        o.adapter.empty())
        errors.push_back("-i ADAPTER is required");
    if (o.command == CliCommand::Send)
        CheckSendOptions(o, errors);
    if (o.command == CliCommand::AntiTheft) {
        CheckAntiTheftOptions(o.antiTheft, errors);
        // The test is true when both are given or neither is. For example, --all with one MAC
        // gives true == true, and neither gives false == false.
        if (o.all == !o.macs.empty())
            errors.push_back("anti-theft needs MAC addresses or --all, not both");
    }
    return errors.empty();
}

// The sending commands append RoundsUsage to their text. Sheet and configs share ContentUsage.
// None breaks out to the general overview.
std::string CliUsage(CliCommand command) {
    switch (command) {
    case CliCommand::Adapters:
        return "Usage: lumicord-cli adapters\n"
               "Prints the display text and interface name of every usable adapter.\n";
    case CliCommand::Scan:
        return "Usage: lumicord-cli scan -i ADAPTER [--json]\n"
               "Broadcasts discovery until no new device appears in a 4-second check (a new\n"
               "request every 12 seconds while devices keep appearing), then prints one line\n"
               "per device: MAC, SSIDs, keys.\n"
               "  -i, --interface ADAPTER  interface name or a display text from `adapters`\n"
               "      --json               one JSON array instead of text lines\n";
    case CliCommand::Send:
        return "Usage: lumicord-cli send -i ADAPTER (--logo FILE | --config FILE |\n"
               "                        --logo FILE --config FILE | --command TEXT)\n"
               "                        (--all | MAC...)\n"
               "Scans, then sends to the MACs given or to every device found, follows the batch\n"
               "until every transfer has ended and prints each device's statuses and result.\n"
               "Every file is checked before the scan.\n"
               "Exit status: 0 every device succeeded, 1 some did not, 2 bad usage or a file\n"
               "missing, unreadable or empty, 3 another copy of the program is running,\n"
               "4 adapter not usable or no capture rights, 5 the data folder or the result\n"
               "store (data.mdb) in it could not be made or opened.\n" +
               RoundsUsage();
    case CliCommand::AntiTheft:
        return AntiTheftUsage() + RoundsUsage();
    case CliCommand::Customize:
        return CustomizeUsage() + RoundsUsage();
    case CliCommand::Sheet:
    case CliCommand::Configs:
        return ContentUsage(command);
    case CliCommand::None:
        break;
    }
    return "Usage: lumicord-cli COMMAND [options]\n"
           "Commands:\n"
           "  adapters   list the adapters\n"
           "  scan       find the devices on an adapter\n"
           "  send       send a logo, a configuration file or a command to devices\n"
           "  anti-theft set the anti-theft protection of devices\n"
           "  sheet      write the per-device spreadsheet for a configuration file\n"
           "  configs    write per-device configuration files from the spreadsheet\n"
           "  customize  send a logo and per-device configurations, as the customization page\n"
           "Run from the program directory's copy. data.mdb, Log/ and the Modify folders are\n"
           "written to the program directory when it is writable, else to\n"
           "$XDG_DATA_HOME/lumicord (~/.local/share/lumicord).\n"
           "`lumicord-cli COMMAND --help` for more, `lumicord-cli --version` for the version.\n";
}

} // namespace lumicord::cli
