// lumicord-cli anti-theft without a link: its command line, the fields it makes (over a
// template), and that a refused field ends with the page's message before anything is sent.
#include <gtest/gtest.h>

#include <cstdio>

#include "CliArguments.h"
#include "CliRunner.h"
#include "ShellRun.h"
#include "TempFolder.h"
#include "content/AntiTheftCommand.h"
#include "content/AntiTheftFields.h"
#include "link/AcTransmitManage.h"
#include "records/CSqlManagement.h"
#include "records/ResultLog.h"

using namespace lumicord;
using namespace lumicord::cli;

namespace {

// Any well-formed MAC serves; these cases test parsing and field building only.
const std::string kMac = "02:00:00:00:00:01";

// Puts the anti-theft command and an adapter name that no interface has in front of each case, so
// a run that got past the field checks would fail at the adapter instead of sending.
std::vector<std::string> Args(std::vector<std::string> options) {
    std::vector<std::string> args = {"anti-theft", "-i", "no-such-adapter"};
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

} // namespace

// Each case lists the errors in the order the parser reports them; an empty list means the parse
// succeeds. Limits count characters, not bytes: a 33-character code and a 17-character IPv6
// address each give one line, while 32 three-byte characters (96 bytes) pass. --disable excludes
// the fields it would clear, and MAC addresses and --all exclude each other.
TEST(CliAntiTheft, CommandLines) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {{"--lock-code", "k", "--disable", kMac}, {}},
        {{"--lock-code", "k", "--confirm", "k", "--ac-name", "a", "--dns1", "::1", "--all"}, {}},
        {{"--all"}, {"anti-theft needs --lock-code CODE"}},
        {{"--lock-code", "k"}, {"anti-theft needs MAC addresses or --all, not both"}},
        {{"--lock-code", "k", "--all", kMac},
         {"anti-theft needs MAC addresses or --all, not both"}},
        {{"--lock-code", "k", "--disable", "--dns2", "1.1.1.1", "--all"},
         {"--disable cannot be combined with --ac-name, --dns1 or --dns2"}},
        {{"--lock-code", std::string(33, 'k'), "--dns1", "1234:5678:9abc::1", "--all"},
         {"--lock-code takes at most 32 characters", "--dns1 takes at most 15 characters"}},
        // 32 characters of three bytes each still fit the edit.
        {{"--lock-code",
          [] {
              // Builds 32 copies of one three-byte UTF-8 sequence.
              std::string code;
              for (int n = 0; n < 32; ++n)
                  code += "\xE9\x94\x81";
              return code;
          }(),
          "--all"},
         {}},
        {{"--lock-code", "k", "--all", "--template"}, {"option --template needs a value"}},
    };
    for (const Case& c : cases) {
        CliOptions options;
        std::vector<std::string> errors;
        EXPECT_EQ(ParseCliArguments(Args(c.options), options, errors), c.errors.empty());
        // The first option labels a failing case.
        EXPECT_EQ(errors, c.errors) << c.options[0];
    }
}

TEST(CliAntiTheft, FieldsFromOptionsOverATemplate) {
    TempFolder folder;
    // On gives an AC name and a DNS2, but its primary DNS is not an address and ends up as
    // 0.0.0.0. Off holds an over-long name that disabling drops. Long, Huge and Dns each hold one
    // value past its limit.
    const std::string file = folder.Write("Config.ini", "[On]\r\nACName=site ac\r\n"
                                                        "PrimaryDns=e.g. 8.8.8.8\r\n"
                                                        "SecondaryDns=9.9.9.9\r\nSwitchOn=1\r\n"
                                                        "[Off]\r\nSwitchOn=0\r\nACName=" +
                                                            std::string(600, 'o') +
                                                            "\r\n"
                                                            "[Long]\r\nSwitchOn=1\r\nACName=" +
                                                            std::string(33, 'a') +
                                                            "\r\n"
                                                            "[Huge]\r\nSwitchOn=1\r\nACName=" +
                                                            std::string(600, 'a') +
                                                            "\r\nPrimaryDns=1.1.1.1\r\n"
                                                            "[Dns]\r\nSwitchOn=1\r\nACName=a\r\n"
                                                            "SecondaryDns=1234:5678:9abc::1\r\n");
    struct Case {
        std::vector<std::string> options;
        std::string command; // empty: the template is refused
        std::string err = "";
    };
    const Case cases[] = {
        {{"--lock-code", "k", "--ac-name", "a"},
         R"({"Lockcode":"k","Enable":"1","ACName":"a","DNS1":"0.0.0.0","DNS2":"0.0.0.0"})"},
        {{"--lock-code", "k", "--template", "On"},
         R"({"Lockcode":"k","Enable":"1","ACName":"site ac","DNS1":"0.0.0.0","DNS2":"9.9.9.9"})"},
        {{"--lock-code", "k", "--template", "On", "--dns2", "1.1.1.1", "--ac-name", "x"},
         R"({"Lockcode":"k","Enable":"1","ACName":"x","DNS1":"0.0.0.0","DNS2":"1.1.1.1"})"},
        {{"--lock-code", "k", "--template", "On", "--disable"},
         R"({"Lockcode":"k","Enable":"0","ACName":"","DNS1":"0.0.0.0","DNS2":"0.0.0.0"})"},
        {{"--lock-code", "k", "--template", "Off"},
         R"({"Lockcode":"k","Enable":"0","ACName":"","DNS1":"0.0.0.0","DNS2":"0.0.0.0"})"},
        {{"--lock-code", "k", "--template", "on"}, "", "no template named on in " + file + "\n"},
        // The template's values take the limits the options have.
        {{"--lock-code", "k", "--template", "Long"},
         "",
         "template Long: its value for --ac-name has 33 characters; --ac-name takes at most 32\n"},
        {{"--lock-code", "k", "--template", "Huge"},
         "",
         "template Huge: its value for --ac-name has 600 characters; --ac-name takes at most 32\n"},
        {{"--lock-code", "k", "--template", "Dns"},
         "",
         "template Dns: its value for --dns2 has 17 characters; --dns2 takes at most 15\n"},
        // A value replaced on the command line, or not sent, is not refused.
        {{"--lock-code", "k", "--template", "Huge", "--ac-name", "b", "--dns2", "2.2.2.2"},
         R"({"Lockcode":"k","Enable":"1","ACName":"b","DNS1":"1.1.1.1","DNS2":"2.2.2.2"})"},
        {{"--lock-code", "k", "--template", "Huge", "--disable"},
         R"({"Lockcode":"k","Enable":"0","ACName":"","DNS1":"0.0.0.0","DNS2":"0.0.0.0"})"},
    };
    for (const Case& c : cases) {
        CliOptions options;
        std::vector<std::string> errors;
        std::vector<std::string> args = c.options;
        args.push_back("--all");
        ASSERT_TRUE(ParseCliArguments(Args(args), options, errors));
        // Set directly after parsing so every case reads the file written above.
        options.antiTheft.templateFile = file;
        AntiTheftFields fields;
        // The temporary file captures what AntiTheftFieldsFrom writes as errors; ReadBackAndClose
        // returns that text and closes the file.
        std::FILE* err = std::tmpfile();
        const bool loaded = AntiTheftFieldsFrom(options.antiTheft, fields, err);
        const std::string errText = ReadBackAndClose(err);
        // An empty command marks a refused template, and only then is the error text non-empty,
        // because err defaults to "".
        EXPECT_EQ(loaded, !c.command.empty()) << c.command;
        if (loaded) {
            EXPECT_EQ(BuildAntiTheftCommand(fields), c.command);
        }
        EXPECT_EQ(errText, c.err);
    }
}

// Each case passes the command-line parse but breaks one field rule: a quote or backslash in the
// code, a missing or different confirmation, a missing AC name, or a DNS that is not a full
// address. The run must end with ExitUsage and print exactly that message on standard error and
// nothing on standard output.
TEST(CliAntiTheft, ARefusedFieldSendsNothing) {
    TempFolder folder;
    CSqlManagement store(folder.Path() + "data.mdb");
    ASSERT_FALSE(store.Open());
    CResultLog log(folder.Path() + "Log/");
    // The store and the result log both live in the temporary folder, so the runs write nowhere
    // else.
    AcTransmitManage manager(store, log);
    // The lock code comparison is case-sensitive, so Code and code count as inconsistent. An empty
    // --dns2 is still checked and refused, so giving the option with no text differs from leaving
    // it out.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--lock-code", "a\\b", "--confirm", "x"},
         "The input Lock Code cannot contain the characters \" or \\ \n"},
        {{"--lock-code", "Code"}, "Please input the Confirm Lock Code information!\n"},
        {{"--lock-code", "Code", "--confirm", "code"},
         "The input information of the two is inconsistent!\n"},
        {{"--lock-code", "k", "--confirm", "k"}, "Please input the AC Name information!\n"},
        {{"--lock-code", "k", "--confirm", "k", "--ac-name", "a", "--dns1", "8.8.8"},
         "The Primary DNS is invalid!\n"},
        {{"--lock-code", "k", "--confirm", "k", "--ac-name", "a", "--dns2", ""},
         "The Secondary DNS is invalid!\n"},
    };
    for (const auto& [options, message] : cases) {
        CliOptions parsed;
        std::vector<std::string> errors;
        std::vector<std::string> args = options;
        args.push_back("--all");
        ASSERT_TRUE(ParseCliArguments(Args(args), parsed, errors));
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        // The adapter does not exist: a field check that came later would end in ExitAdapter.
        EXPECT_EQ(RunCli(parsed, manager, store, out, err), ExitUsage) << message;
        EXPECT_EQ(ReadBackAndClose(err), message);
        EXPECT_EQ(ReadBackAndClose(out), "");
    }
}
