// lumicord-cli's checks before a scan: each file option refused with its path and reason, a
// long argument echoed as a short prefix, and the refusal coming before any adapter work.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "CliArguments.h"
#include "CliChecks.h"
#include "CliRunner.h"
#include "ShellRun.h"
#include "TempFolder.h"
#include "link/AcTransmitManage.h"
#include "records/CSqlManagement.h"
#include "records/ResultLog.h"

using namespace lumicord;
using namespace lumicord::cli;

// ShownArgument keeps at most 60 characters and marks a cut with "...". The limit counts
// characters, not bytes, as the multibyte case shows.
TEST(CliChecks, ShownArgumentKeepsAShortPrefix) {
    std::string han; // 61 characters of three bytes each
    for (int n = 0; n < 61; ++n)
        han += "\xE9\x94\x81";
    // Worked cases: exactly 60 'a' pass unchanged, while 61 become 60 plus "...". han is 183
    // bytes, and its shown form is its first 180 bytes (60 whole characters) plus "...". The
    // newline and the escape byte each become '?' while the printable rest stays.
    const std::pair<std::string, std::string> cases[] = {
        {"eth1", "eth1"},
        {std::string(60, 'a'), std::string(60, 'a')},
        {std::string(61, 'a'), std::string(60, 'a') + "..."},
        {std::string(100000, 'b'), std::string(60, 'b') + "..."},
        {han, han.substr(0, 180) + "..."}, // never cut inside a character
        {"a\nb\x1b[2Jc", "a?b?[2Jc"},      // nothing that moves a terminal's cursor
    };
    // The failure note prints only the first 80 bytes of the argument, so the 100000-byte case
    // does not flood the log.
    for (const auto& [argument, shown] : cases)
        EXPECT_EQ(ShownArgument(argument), shown) << argument.substr(0, 80);
}

// CheckFiles alone is tested here. On a refusal it returns ExitUsage and writes exactly one line
// naming the option, the path and the reason. Otherwise it returns ExitOk and writes nothing.
TEST(CliChecks, EveryFileOptionIsRefusedWithItsPathAndReason) {
    TempFolder folder;
    const std::string dir = folder.Path();
    const std::string config = folder.Write("c.xml", "<Config/>\n");
    const std::string sheet = folder.Write("s.xls", "sheet");
    const std::string empty = folder.Write("empty.xml", "");
    const std::string missing = dir + "none.xml";
    // A directory with a file-like name, which file options refuse as a folder.
    std::filesystem::create_directories(dir + "folder.xml");
    const std::string fifo = dir + "fifo.xml";
    // A named pipe exists and is not a directory, yet is not a regular file. ASSERT ends the test
    // if the pipe cannot be made, because its case would otherwise report the wrong reason.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Never created. Its refusal echoes only the first 60 characters of the whole path, folder
    // included, then "...".
    const std::string longPath = dir + std::string(200, 'p') + ".xml";
    const std::string mac = "02:00:00:00:00:01";

    struct Case {
        std::vector<std::string> args;
        std::string err; // empty: accepted
    };
    // For configs, --out is a folder that must already exist. For sheet, --out is a file that may
    // already exist and is replaced, but whose parent folder must exist.
    const std::vector<Case> cases = {
        {{"send", "-i", "x", "--config", config, "--logo", config, "--all"}, ""},
        {{"send", "-i", "x", "--config", missing, "--all"},
         "--config " + missing + ": no such file"},
        {{"send", "-i", "x", "--config", empty, "--all"}, "--config " + empty + ": is empty"},
        {{"send", "-i", "x", "--logo", dir + "folder.xml", "--all"},
         "--logo " + dir + "folder.xml: is a folder, not a file"},
        {{"send", "-i", "x", "--config", fifo, "--all"},
         "--config " + fifo + ": is not a regular file"},
        {{"send", "-i", "x", "--config", config, "--logo", empty, "--all"},
         "--logo " + empty + ": is empty"},
        {{"send", "-i", "x", "--config", longPath, "--all"},
         "--config " + longPath.substr(0, 60) + "...: no such file"},
        {{"customize", "-i", "x", "--config", config, "--sheet", empty, "--all"},
         "--sheet " + empty + ": is empty"},
        {{"configs", "--config", config, "--sheet", missing, "--out", dir, mac},
         "--sheet " + missing + ": no such file"},
        {{"configs", "--config", config, "--out", dir + "nothere", mac},
         "--out " + dir + "nothere: no such folder"},
        {{"configs", "--config", config, "--out", config, mac},
         "--out " + config + ": is not a folder"},
        {{"configs", "--config", config, "--sheet", sheet, "--out", dir, mac}, ""},
        {{"sheet", "--config", config, "--out", dir + "new.xls", mac}, ""},
        {{"sheet", "--config", config, "--out", sheet, mac}, ""}, // replaced
        {{"sheet", "--config", empty, "--out", dir + "new.xls", mac},
         "--config " + empty + ": is empty"},
        {{"sheet", "--config", config, "--out", dir + "folder.xml", mac},
         "--out " + dir + "folder.xml: is a folder, not a file"},
        {{"sheet", "--config", config, "--out", dir + "nothere/s.xls", mac},
         "--out " + dir + "nothere/s.xls: its folder " + dir + "nothere does not exist"},
    };
    for (const Case& c : cases) {
        CliOptions o;
        std::vector<std::string> errors;
        // Every case parses, so any refusal comes from CheckFiles and not from the argument
        // parser.
        ASSERT_TRUE(ParseCliArguments(c.args, o, errors)) << errors.front();
        // A temporary file takes the place of stderr so the message can be read back;
        // ReadBackAndClose reads it and closes it.
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(CheckFiles(o, err), c.err.empty() ? ExitOk : ExitUsage) << c.err;
        EXPECT_EQ(ReadBackAndClose(err), c.err.empty() ? "" : c.err + "\n");
    }
}

// A file the user may not read, checked as a user other than root (root reads everything).
TEST(CliChecks, AnUnreadableFileIsRefused) {
    TempFolder folder;
    ::chmod(folder.Path().c_str(), 0755);
    const std::string secret = folder.Write("secret.xml", "<Config/>\n");
    // Mode 0 clears every permission bit.
    ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
    CliOptions o;
    o.command = CliCommand::Configs;
    o.configPath = secret;
    // EXPECT_EXIT runs the block in a child process, so lowering the user ID there leaves the test
    // binary unchanged. As root, the child first switches to ID 65534 and exits with 99 if that
    // fails, which the expected exit code rejects.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0)
                std::_Exit(99);
            std::_Exit(CheckFiles(o, stderr));
        },
        ::testing::ExitedWithCode(ExitUsage),
        "--config .*secret.xml: cannot be read \\(Permission denied\\)");
}

// A file refused ends the command before the adapter is even looked up: the adapter here does
// not exist, and a check that came after it would end in ExitAdapter.
TEST(CliChecks, FilesAreRefusedBeforeTheAdapter) {
    TempFolder folder;
    CSqlManagement store(folder.Path() + "data.mdb");
    ASSERT_FALSE(store.Open());
    CResultLog log(folder.Path() + "Log/");
    AcTransmitManage manager(store, log);
    const std::string missing = folder.Path() + "none.png";
    // Each command names an adapter that does not exist together with a file that does not exist.
    const std::vector<std::string> commands[] = {
        {"send", "-i", "no-such-adapter", "--logo", missing, "--all"},
        {"customize", "-i", "no-such-adapter", "--logo", missing, "--all"},
        {"sheet", "-i", "no-such-adapter", "--config", folder.Path() + "none.xml", "--out",
         folder.Path() + "s.xls", "02:00:00:00:00:01"},
    };
    for (const auto& args : commands) {
        CliOptions o;
        std::vector<std::string> errors;
        ASSERT_TRUE(ParseCliArguments(args, o, errors)) << errors.front();
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        // ExitUsage rather than ExitAdapter shows the file check ran before the adapter lookup.
        EXPECT_EQ(RunCli(o, manager, store, out, err), ExitUsage) << args[0];
        EXPECT_NE(ReadBackAndClose(err).find(": no such file\n"), std::string::npos) << args[0];
        EXPECT_EQ(ReadBackAndClose(out), "");
    }
    // With every file in order, the missing adapter is what is reported.
    CliOptions o;
    std::vector<std::string> errors;
    // scan takes no file options, so only the adapter is left to fail. Its 500-character name is
    // shortened like any other shown argument.
    ASSERT_TRUE(ParseCliArguments({"scan", "-i", std::string(500, 'n')}, o, errors));
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunCli(o, manager, store, out, err), ExitAdapter);
    EXPECT_EQ(ReadBackAndClose(err),
              "no adapter named " + std::string(60, 'n') + "... (see `lumicord-cli adapters`)\n");
    EXPECT_EQ(ReadBackAndClose(out), "");
}
