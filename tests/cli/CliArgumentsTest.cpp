// Command-line parsing of lumicord-cli: accepted forms and one clear line per bad argument.
#include <gtest/gtest.h>

#include "CliArguments.h"

using namespace lumicord::cli;

namespace {

// Holds the result and both outputs of one ParseCliArguments call, so a case can reassign p for
// the next command line.
struct Parsed {
    bool ok;
    CliOptions options;
    std::vector<std::string> errors;
};

// Takes the arguments by value so a braced list of literals can be passed directly.
Parsed Parse(std::vector<std::string> args) {
    Parsed p;
    p.ok = ParseCliArguments(args, p.options, p.errors);
    return p;
}

} // namespace

// MAC addresses may use dashes or colons and any case. They are normalised to upper case with
// colons, and duplicates are removed in first-seen order, so three arguments give two entries. -i
// and --interface both fill adapter, config extensions match regardless of case (C.XML, c.XML),
// and --help or -h before or after a command sets help.
TEST(CliArguments, AcceptedForms) {
    Parsed p = Parse({"adapters"});
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.options.command, CliCommand::Adapters);

    p = Parse({"--version"});
    EXPECT_TRUE(p.ok);
    EXPECT_TRUE(p.options.version);

    // The adapter name keeps its spaces and parentheses because it arrives as one argument.
    p = Parse({"scan", "-i", "Local Ethernet (00:1A:2B:3C:4D:5E)", "--json"});
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.options.adapter, "Local Ethernet (00:1A:2B:3C:4D:5E)");
    EXPECT_TRUE(p.options.json);

    p = Parse({"send", "--interface", "eth1", "--logo", "a.png", "--config", "c.xml",
               "02-00-00-00-00-0a", "02:00:00:00:00:0A", "02:00:00:00:00:0b"});
    ASSERT_TRUE(p.ok) << (p.errors.empty() ? "" : p.errors[0]);
    EXPECT_EQ(p.options.logoPath, "a.png");
    EXPECT_EQ(p.options.configPath, "c.xml");
    // Normalised to the upper-case key form, each MAC once.
    EXPECT_EQ(p.options.macs, (std::vector<std::string>{"02:00:00:00:00:0A", "02:00:00:00:00:0B"}));

    // --command carries raw JSON text and sets hasCommandText in place of a file path.
    p = Parse({"send", "-i", "eth1", "--command", "{\"Lockcode\":\"1\"}", "--all"});
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.options.hasCommandText);
    EXPECT_TRUE(p.options.all);

    p = Parse({"sheet", "--config", "C.XML", "--out", "s.xls", "-i", "eth1", "02:00:00:00:00:01"});
    ASSERT_TRUE(p.ok) << (p.errors.empty() ? "" : p.errors[0]);
    EXPECT_EQ(p.options.command, CliCommand::Sheet);
    EXPECT_EQ(p.options.outPath, "s.xls");
    EXPECT_EQ(p.options.adapter, "eth1");
    p = Parse(
        {"configs", "--config", "c.json", "--sheet", "s.xls", "--out", "dir", "02:00:00:00:00:01"});
    ASSERT_TRUE(p.ok) << (p.errors.empty() ? "" : p.errors[0]);
    EXPECT_EQ(p.options.sheetPath, "s.xls");

    p = Parse({"customize", "-i", "eth1", "--logo", "l.png", "--crop-center", "--config", "c.XML",
               "--sheet", "s.xls", "02:00:00:00:00:02", "02:00:00:00:00:01"});
    ASSERT_TRUE(p.ok) << (p.errors.empty() ? "" : p.errors[0]);
    EXPECT_EQ(p.options.command, CliCommand::Customize);
    EXPECT_TRUE(p.options.cropCenter);
    EXPECT_EQ(p.options.sheetPath, "s.xls");
    EXPECT_EQ(p.options.macs, (std::vector<std::string>{"02:00:00:00:00:02", "02:00:00:00:00:01"}));
    p = Parse({"customize", "-i", "eth1", "--config", "c.json", "--all"});
    ASSERT_TRUE(p.ok) << (p.errors.empty() ? "" : p.errors[0]);

    // Help is accepted even where required options are missing, as in scan -h without -i, and each
    // command's usage text is non-empty.
    for (auto args : std::vector<std::vector<std::string>>{{"--help"},
                                                           {"customize", "--help"},
                                                           {"send", "--help"},
                                                           {"scan", "-h"},
                                                           {"--help", "adapters"},
                                                           {"sheet", "-h"},
                                                           {"configs", "--help"}}) {
        p = Parse(args);
        EXPECT_TRUE(p.ok);
        EXPECT_TRUE(p.options.help);
        EXPECT_FALSE(CliUsage(p.options.command).empty());
    }
}

// Errors are collected instead of stopping at the first one. An unknown option and the stray value
// after it each get a line, and the command-level checks follow. A missing option value is
// reported first, then the requirement it would have met. An argument past the length limit is
// echoed as its first 60 characters followed by ..., so one huge argument gives one short line.
TEST(CliArguments, EveryBadArgumentGetsOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> errors;
    };
    // 512 bytes, one more than the 511 that --command text may hold.
    const std::string longText(512, 'x');
    const Case cases[] = {
        {{}, {"no command given (adapters, scan, send, sheet, configs, customize or anti-theft)"}},
        {{"frobnicate"}, {"unknown command: frobnicate"}},
        {{"scan"}, {"-i ADAPTER is required"}},
        {{"scan", "-i"}, {"option -i needs a value", "-i ADAPTER is required"}},
        {{"adapters", "--json"}, {"unknown option: --json"}},
        {{"scan", "-i", "e", "--logo", "x"}, {"unknown option: --logo", "unexpected argument: x"}},
        {{"send", "-i", "e", "--all"},
         {"send needs --logo FILE, --config FILE (or both) or --command TEXT"}},
        {{"send", "-i", "e", "--logo", "a", "--command", "c", "--all"},
         {"--command cannot be combined with --logo or --config"}},
        {{"send", "-i", "e", "--command", "", "--all"}, {"--command needs a non-empty text"}},
        {{"send", "-i", "e", "--command", longText, "--all"},
         {"--command text is longer than 511 bytes"}},
        {{"send", "-i", "e", "--config", "c", "--all", "02:00:00:00:00:01"},
         {"--all cannot be combined with MAC addresses"}},
        {{"send", "-i", "e", "--config", "c"}, {"send needs MAC addresses or --all"}},
        {{"send", "-i", "e", "--config", "c", "02:00:00:00:00", "zz", "02:00:00:00:00:01"},
         {"not a MAC address: 02:00:00:00:00", "not a MAC address: zz"}},
        {{"sheet"},
         {"--config FILE is required", "--out SHEET.xls is required",
          "give the MAC addresses of the devices"}},
        {{"configs", "--config", "c.txt", "--out", "d", "02:00:00:00:00:01"},
         {"Modify file is not .xml or .json file!"}},
        {{"configs", "-i", "e", "--config", "c.json", "--out", "d", "02:00:00:00:00:01"},
         {"unknown option: -i", "not a MAC address: e"}},
        {{"sheet", "--sheet", "s.xls", "--config", "c.xml", "--out", "s.xls", "02:00:00:00:00:01"},
         {"unknown option: --sheet", "not a MAC address: s.xls"}},
        {{"customize", "--all"},
         {"-i ADAPTER is required", "customize needs --logo FILE, --config FILE or both"}},
        {{"customize", "-i", "e", "--crop-center", "--sheet", "s.xls", "--all"},
         {"customize needs --logo FILE, --config FILE or both", "--crop-center needs --logo FILE",
          "--sheet needs --config FILE"}},
        {{"customize", "-i", "e", "--config", "c.txt", "--logo", std::string(260, 'l'), "--all"},
         {"Modify file is not .xml or .json file!",
          "file path is longer than 259 bytes: " + std::string(60, 'l') + "..."}},
        // A long argument is echoed as a short prefix.
        {{std::string(5000, 'c')}, {"unknown command: " + std::string(60, 'c') + "..."}},
        {{"send", "-i", "e", "--config", "c", std::string(5000, 'm')},
         {"not a MAC address: " + std::string(60, 'm') + "...",
          "send needs MAC addresses or --all"}},
        {{"scan", "-i", "e", "--" + std::string(5000, 'o')},
         {"unknown option: --" + std::string(58, 'o') + "..."}},
        {{"customize", "-i", "e", "--logo", "l.png"},
         {"customize needs MAC addresses or --all, not both"}},
        {{"customize", "-i", "e", "--logo", "l.png", "--all", "02:00:00:00:00:01", "--out", "x"},
         {"unknown option: --out", "not a MAC address: x",
          "customize needs MAC addresses or --all, not both"}},
    };
    // An empty argument list gets its own label because args[0] does not exist.
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.errors, c.errors) << (c.args.empty() ? "(no arguments)" : c.args[0]);
    }
}

// --repeat and --report-resources belong to the three sending commands; a round count outside
// 1..kMaxRounds is refused.
TEST(CliArguments, RoundOptions) {
    // Each command line is valid on its own, so the --repeat value alone decides each result.
    // Without --repeat, rounds is 1 and roundsGiven and reportResources stay false.
    const std::vector<std::string> commands[] = {
        {"send", "-i", "eth1", "--config", "c.xml", "--all"},
        {"anti-theft", "-i", "eth1", "--lock-code", "K", "--disable", "--all"},
        {"customize", "-i", "eth1", "--config", "c.xml", "--all"},
    };
    for (const auto& command : commands) {
        std::vector<std::string> args = command;
        args.insert(args.end(), {"--repeat", "20", "--report-resources"});
        Parsed p = Parse(args);
        ASSERT_TRUE(p.ok) << command[0] << ": " << (p.errors.empty() ? "" : p.errors[0]);
        EXPECT_EQ(p.options.rounds, 20);
        EXPECT_TRUE(p.options.roundsGiven);
        EXPECT_TRUE(p.options.reportResources);
        p = Parse(command);
        EXPECT_EQ(p.options.rounds, 1);
        EXPECT_FALSE(p.options.roundsGiven || p.options.reportResources);
        // Zero, negatives, non-numbers, trailing text, 100001 (one past the limit) and an empty
        // value each give exactly one line. Only the start of that line is compared, since rfind
        // at position 0 tests for a prefix.
        for (const char* bad : {"0", "-3", "x", "2x", "100001", ""}) {
            args = command;
            args.insert(args.end(), {"--repeat", bad});
            p = Parse(args);
            EXPECT_FALSE(p.ok) << bad;
            ASSERT_EQ(p.errors.size(), 1u) << bad;
            EXPECT_EQ(p.errors[0].rfind("--repeat takes a number of rounds from 1 to 100000", 0),
                      0u)
                << p.errors[0];
        }
    }
    // scan is not one of the three sending commands, so --repeat is an unknown option there.
    Parsed p = Parse({"scan", "-i", "eth1", "--repeat", "2"});
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.errors[0], "unknown option: --repeat");
}
