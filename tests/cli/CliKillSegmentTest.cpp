// lumicord-cli killed with SIGKILL at several moments of a run: in the scan, while discovery
// fills the store, in a batch after some outcomes, and in a burst of outcomes (store and log
// writes). Each moment is seen on the wire or in the log, never guessed by sleeping. The next
// run must open a new store and run a batch to success, and every line of every daily log must
// be whole.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FrameWait.h"
#include "LogRecordCheck.h"
#include "ManagerSegment.h"
#include "OwnTool.h"
#include "ShellRun.h"
#include "link/LinkEndpoint.h"

using namespace lumicord;
using namespace lumicord::testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Where the run is when it is killed.
enum class KillAt {
    Scan,           // the first discovery request on the wire
    DiscoveryBurst, // a share of the discovery replies on the wire: the store takes rows
    AfterOutcomes,  // some records in the success log, slower transfers still running
    OutcomeBurst,   // a share of the outcome frames on the wire: store and log writes
};

struct KillCase {
    const char* what;
    int devices;
    std::vector<std::string> devsimFaults; // appended to the simulator's arguments
    bool antiTheft;                        // the killed run sends the anti-theft command
    KillAt at;
    int count; // frames or records to see first
};

} // namespace

class CliKillSegment : public VethTest {
protected:
    std::string ToolPath() {
        OwnToolCommand(); // lays out the program directory
        return OwnToolFolder().Path() + "lumicord-cli";
    }
    fs::path ToolFolder() { return OwnToolFolder().Path(); }

    pid_t StartTool(const std::vector<std::string>& args, const std::string& output) {
        std::vector<std::string> argv = {"/usr/bin/env", "XDG_RUNTIME_DIR=" + OwnToolRuntimeDir(),
                                         ToolPath()};
        argv.insert(argv.end(), args.begin(), args.end());
        return m_segment->Spawn(argv, output);
    }

    // Waits until the kill point of `c` is reached; false when it was not within the deadline.
    bool ReachKillPoint(const KillCase& c, CLinkEndpoint& wire, int successBefore) {
        int seen = 0;
        LinkFrame frame;
        const auto counted = [&](bool match) {
            return match && ++seen >= c.count;
        };
        switch (c.at) {
        case KillAt::Scan:
            return WaitForFrameWhere(
                wire, frame,
                [&](const LinkFrame& f) { return counted(f.op_code.get() == OpDiscoverRequest); },
                30s);
        case KillAt::DiscoveryBurst:
            return WaitForFrameWhere(
                wire, frame,
                [&](const LinkFrame& f) {
                    return counted(f.msg_type.get() == MsgDiscover && f.op_code.get() == OpReply);
                },
                30s);
        case KillAt::OutcomeBurst:
            return WaitForFrameWhere(
                wire, frame,
                [&](const LinkFrame& f) { return counted(f.op_code.get() == OpAntiTheftOk); }, 60s);
        case KillAt::AfterOutcomes:
            return WaitFor(
                [&] { return CheckLogs(ToolFolder() / "Log").success >= successBefore + c.count; },
                60s);
        }
        return false;
    }
};

TEST_F(CliKillSegment, KilledAtAnyMomentTheNextRunOpensItsStoreAndNoLogRecordIsTorn) {
    const KillCase cases[] = {
        {"in the scan", 20, {}, false, KillAt::Scan, 1},
        {"while discovery fills the store", 600, {}, false, KillAt::DiscoveryBurst, 200},
        // Devices 21-40 acknowledge each chunk 300 ms late: 8 chunks take them over 2 s.
        {"in a batch after 10 outcomes",
         40,
         {"--fault", "ack-delay=300@21-40"},
         false,
         KillAt::AfterOutcomes,
         10},
        {"in a burst of 300 outcomes", 300, {}, true, KillAt::OutcomeBurst, 60},
    };
    const fs::path dir = ToolFolder() / "kill-test";
    fs::create_directories(dir);
    const std::string config = (dir / "c.xml").string();
    WriteWholeFile(config, PatternBytes(8 * 1024, 3));
    const std::string app = CVethSegment::AppInterface();

    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto wire = CLinkEndpoint::Open(app, 1, EndpointUse::Capture);
        ASSERT_TRUE(wire);
        ASSERT_TRUE(wire->SetFilter("ether proto 0x6262"));
        std::vector<std::string> simArgs = {LUMICORD_DEVSIM_PATH, "-i",
                                            CVethSegment::DeviceInterface(), "-n",
                                            std::to_string(c.devices)};
        simArgs.insert(simArgs.end(), c.devsimFaults.begin(), c.devsimFaults.end());
        pid_t sim = m_segment->Spawn(simArgs, (dir / "devsim.txt").string());
        ASSERT_TRUE(WaitFor(
            [&] {
                return ReadWholeFile(dir / "devsim.txt").find("devices on") != std::string::npos;
            },
            10s));

        const int successBefore = CheckLogs(ToolFolder() / "Log").success;
        const std::vector<std::string> killedArgs =
            c.antiTheft ? std::vector<std::string>{"anti-theft", "-i",        app,    "--lock-code",
                                                   "K7",         "--disable", "--all"}
                        : std::vector<std::string>{"send", "-i", app, "--config", config, "--all"};
        const pid_t tool = StartTool(killedArgs, (dir / "killed.txt").string());
        ASSERT_GT(tool, 0);
        const bool reached = ReachKillPoint(c, *wire, successBefore);
        ::kill(tool, SIGKILL);
        EXPECT_EQ(m_segment->Stop(tool), -1); // it did not end by itself
        ASSERT_TRUE(reached) << ReadWholeFile(dir / "killed.txt");
        m_segment->Stop(sim);

        // Killed before its report.
        EXPECT_EQ(CountOccurrences(ReadWholeFile(dir / "killed.txt"), "result: "), 0);
        LogCheck logs = CheckLogs(ToolFolder() / "Log");
        EXPECT_EQ(logs.faults, std::vector<std::string>{});
        const int successAfterKill = logs.success;
        std::printf("killed %s: %d outcomes logged before the kill; left data.mdb %s\n", c.what,
                    successAfterKill - successBefore,
                    fs::exists(ToolFolder() / "data.mdb") ? "behind" : "none");

        // The next run, against devices that answer at once.
        sim = m_segment->Spawn(
            {LUMICORD_DEVSIM_PATH, "-i", CVethSegment::DeviceInterface(), "-n", "20"},
            (dir / "devsim.txt").string());
        ASSERT_TRUE(WaitFor(
            [&] {
                return ReadWholeFile(dir / "devsim.txt").find("devices on") != std::string::npos;
            },
            10s));
        const ShellRun next =
            RunShell(OwnToolCommand() + " send -i " + app + " --config " + config + " --all");
        m_segment->Stop(sim);
        EXPECT_EQ(next.status, 0) << next.output;
        EXPECT_EQ(CountOccurrences(next.output, "\tresult: success\n"), 20) << next.output;
        // A store file it could not read would have been kept aside and named.
        for (const auto& entry : fs::directory_iterator(ToolFolder())) {
            if (entry.path().filename().string().rfind("data.mdb.unreadable-", 0) == 0) {
                EXPECT_NE(next.output.find("could not be read as a result store; kept as " +
                                           entry.path().string()),
                          std::string::npos)
                    << next.output;
            }
        }
        // The run ended well: its store is gone, with no journal beside it.
        EXPECT_FALSE(fs::exists(ToolFolder() / "data.mdb"));
        EXPECT_FALSE(fs::exists(ToolFolder() / "data.mdb-journal"));

        logs = CheckLogs(ToolFolder() / "Log");
        EXPECT_EQ(logs.faults, std::vector<std::string>{});
        EXPECT_EQ(logs.success - successAfterKill, 20); // one record per outcome of the new run
    }
}
