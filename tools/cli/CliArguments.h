// The command line of lumicord-cli: which subcommand, on which adapter, what to send to whom.
#pragma once

#include <string>
#include <vector>

#include "CliAntiTheft.h"

namespace lumicord::cli {

enum class CliCommand { None, Adapters, Scan, Send, Sheet, Configs, AntiTheft, Customize };

struct CliOptions {
    CliCommand command = CliCommand::None;
    bool help = false;
    bool version = false; // --version: print the version and nothing else
    std::string adapter;  // interface name or display text
    bool json = false;
    std::string logoPath;
    std::string configPath;
    std::string commandText;
    bool hasCommandText = false;
    bool all = false;
    std::vector<std::string> macs; // upper-case MAC texts, each once
    std::string outPath;           // sheet: the sheet to write; configs: the folder
    std::string sheetPath;         // configs, customize: the edited sheet
    bool cropCenter = false;       // customize: send the centre of a logo too large
    std::string dataFolder;        // ModifyXml/ and the like: the data folder (set by main)
    AntiTheftOptions antiTheft;
    int rounds = 1;               // send, anti-theft, customize: --repeat N
    bool roundsGiven = false;     // --repeat was given: each round ends with its line
    bool reportResources = false; // --report-resources
};

enum CliExitCode : int {
    ExitOk = 0,
    ExitSomeFailed = 1,
    ExitUsage = 2,
    ExitInstanceRunning = 3,
    ExitAdapter = 4,
    ExitStore = 5, // the data folder could not be made or the result store opened
};

// Parses the arguments (without the program name). Every bad argument adds one line to
// `errors`; the result is false when there was any.
bool ParseCliArguments(const std::vector<std::string>& args, CliOptions& options,
                       std::vector<std::string>& errors);

// A positional argument of the sending commands: a MAC address, kept upper case and once;
// anything else adds an error line.
void AddMacArgument(const std::string& arg, CliOptions& options, std::vector<std::string>& errors);

// Takes the value of option `name` at args[i + 1] into `value` (i moves past it); false, with an
// error line, when it is missing.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
               std::string& value, std::vector<std::string>& errors);

// The help text of `command` (None: the overview).
std::string CliUsage(CliCommand command);

} // namespace lumicord::cli
