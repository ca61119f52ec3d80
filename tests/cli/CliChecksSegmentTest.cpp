// lumicord-cli on the veth segment, before it scans: a refused file or missing capture rights
// end the command with nothing sent and no scan; a scan that finds nothing says so; and
// --version of the tools.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "CliArguments.h"
#include "CliRunner.h"
#include "ManagerSegment.h"
#include "OwnTool.h"
#include "ShellRun.h"
#include "platform/ProgramVersion.h"

using namespace lumicord;
using namespace lumicord::cli;
using namespace lumicord::testing;
using namespace std::chrono_literals;

namespace {

// Sets or clears CAP_NET_RAW in this process's effective set; false when it cannot.
bool SetRawCapture(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    if (on)
        data[0].effective |= 1u << CAP_NET_RAW;
    else
        data[0].effective &= ~(1u << CAP_NET_RAW);
    return syscall(SYS_capset, &header, data) == 0;
}

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

bool IsEmptyFolder(const std::filesystem::path& path) {
    std::error_code error;
    return !std::filesystem::exists(path, error) || std::filesystem::is_empty(path, error);
}

} // namespace

class CliChecksSegment : public ManagerSegment {
protected:
    ToolRun Cli(const std::vector<std::string>& args) {
        CliOptions options;
        std::vector<std::string> errors;
        EXPECT_TRUE(ParseCliArguments(args, options, errors));
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int code = RunCli(options, *m_manager, *m_store, out, err, CliTimings{100ms});
        return {code, ReadBackAndClose(out), ReadBackAndClose(err)};
    }
};

// With devices answering, a refused file or missing capture rights leave the store without a
// row (no scan ran) and the devices without a byte.
TEST_F(CliChecksSegment, NothingIsScannedOrSentWhenACheckFails) {
    StartSimulator({"-n", "2"});
    ASSERT_TRUE(DiscoverAll(2));
    m_store->DeleteAll();
    const std::string app = CVethSegment::AppInterface();
    const std::string empty = (m_dir / "empty.xml").string();
    WriteWholeFile(empty, "");

    ToolRun run = Cli({"send", "-i", app, "--config", empty, "--all"});
    EXPECT_EQ(run.code, ExitUsage);
    EXPECT_EQ(run.err, "--config " + empty + ": is empty\n");

    ASSERT_TRUE(SetRawCapture(false));
    const ToolRun scan = Cli({"scan", "-i", app});
    const ToolRun send = Cli({"anti-theft", "-i", app, "--lock-code", "k", "--disable", "--all"});
    ASSERT_TRUE(SetRawCapture(true));
    for (const ToolRun& refused : {scan, send}) {
        EXPECT_EQ(refused.code, ExitAdapter);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err.rfind("Cannot capture on " + app + ": ", 0), 0u) << refused.err;
        EXPECT_NE(refused.err.find("\n\nRun Lumicord as root, or give it the capture rights "
                                   "once:\nsudo setcap cap_net_raw,cap_net_admin+eip /"),
                  std::string::npos)
            << refused.err;
    }
    EXPECT_EQ(RowCount(), 0);
    EXPECT_TRUE(IsEmptyFolder(OutDir()));

    // With the rights back the same scan finds both.
    run = Cli({"scan", "-i", app});
    EXPECT_EQ(run.code, ExitOk) << run.err;
    EXPECT_EQ(RowCount(), 2);
}

// The tool as a process: an empty segment is reported on standard error, the scan still ends
// well (stdout stays the empty list).
TEST_F(CliChecksSegment, AScanThatFindsNothingSaysSo) {
    // Standard error alone: the group's output is the tool's error stream.
    const ShellRun run = RunShell("{ " + OwnToolCommand() + " scan -i " +
                                  CVethSegment::AppInterface() + " --json 2>&1 >/dev/null; }");
    EXPECT_EQ(run.status, ExitOk);
    EXPECT_EQ(run.output,
              std::string("no device answered on ") + CVethSegment::AppInterface() + "\n");
}

TEST(CliVersion, EveryToolPrintsTheProjectVersion) {
    const std::string version = ProgramVersion();
    EXPECT_FALSE(version.empty());
    const std::pair<std::string, std::string> tools[] = {
        {LUMICORD_CLI_PATH, "lumicord-cli " + version + "\n"},
        {LUMICORD_DEVSIM_PATH, "lumicord-devsim " + version + "\n"},
    };
    for (const auto& [path, line] : tools) {
        const ShellRun run = RunShell(path + " --version");
        EXPECT_EQ(run.status, 0) << path;
        EXPECT_EQ(run.output, line);
    }
}
