// lumicord-cli's scan and send over the veth segment against lumicord-devsim, with the pages'
// timers shortened; and the tool as a process: help, bad usage, a running copy.
#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include <json/json.h>

#include "CliRunner.h"
#include "CliSteps.h"
#include "ManagerSegment.h"
#include "OwnTool.h"
#include "ShellRun.h"
#include "content/XlsBook.h"
#include "link/LinkEndpoint.h"
#include "platform/ProgramDirectory.h"
#include "platform/SingleInstanceLock.h"

using namespace lumicord;
using namespace lumicord::cli;
using namespace lumicord::testing;
using namespace std::chrono_literals;

namespace {

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

int CountLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Runs the tool as a process; its status and what it wrote.
ToolRun RunTool(const std::string& args) {
    const ShellRun run = RunShell(OwnToolCommand() + " " + args);
    return {run.status, run.output, ""};
}

} // namespace

class CliSegment : public ManagerSegment {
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

TEST_F(CliSegment, ScanPrintsEveryDevice) {
    StartSimulator({"-n", "5", "--ssid2", "tool-{n}"});
    ASSERT_TRUE(DiscoverAll(5)); // the simulator is up
    ToolRun run = Cli({"scan", "-i", CVethSegment::AppInterface()});
    EXPECT_EQ(run.code, ExitOk);
    EXPECT_EQ(CountLines(run.out), 5);
    EXPECT_NE(
        run.out.find(DeviceMacText(3) + "\ttool-0003\tLumicord-0003-5G\tkey24-0003\tkey5-0003\n"),
        std::string::npos)
        << run.out;

    run = Cli({"scan", "-i", CVethSegment::AppInterface(), "--json"});
    EXPECT_EQ(run.code, ExitOk);
    EXPECT_EQ(run.out.front(), '[');
    EXPECT_NE(run.out.find("{\"mac\": \"" + DeviceMacText(5) + "\", \"ssid2\": \"tool-0005\""),
              std::string::npos)
        << run.out;

    run = Cli({"scan", "-i", "no-such-adapter"});
    EXPECT_EQ(run.code, ExitAdapter);
    EXPECT_EQ(run.err, "no adapter named no-such-adapter (see `lumicord-cli adapters`)\n");
}

TEST_F(CliSegment, SendReportsEveryDeviceAndFailsWhenOneDid) {
    StartSimulator({"-n", "3", "--outcome", "failed@2"});
    ASSERT_TRUE(DiscoverAll(3));
    const std::string config = (m_dir / "c.xml").string();
    WriteWholeFile(config, PatternBytes(3000, 9));

    ToolRun run = Cli({"send", "-i", CVethSegment::AppInterface(), "--config", config, "--all"});
    EXPECT_EQ(run.code, ExitSomeFailed) << run.out << run.err;
    EXPECT_EQ(CountLines(run.out), 3);
    EXPECT_NE(run.out.find(DeviceMacText(1) +
                           "\tconfig: Operate success\tlogo: Wait "
                           "operate\tanti-theft: Wait operate\tresult: success\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(DeviceMacText(2) +
                           "\tconfig: Operate fail\tlogo: Wait operate\tanti-theft: Wait operate\t"
                           "result: failed\n"),
              std::string::npos)
        << run.out;

    const std::string third = DeviceMacText(3);
    run = Cli(
        {"send", "-i", CVethSegment::AppInterface(), "--config", config, "--logo", config, third});
    EXPECT_EQ(run.code, ExitOk) << run.out << run.err;
    EXPECT_EQ(run.out,
              third + "\tconfig: Operate success\tlogo: Operate success\tanti-theft: Wait operate"
                      "\tresult: success\n");

    run =
        Cli({"send", "-i", CVethSegment::AppInterface(), "--config", config, "02:00:00:00:0f:0f"});
    EXPECT_EQ(run.code, ExitSomeFailed);
    EXPECT_EQ(run.err, "02:00:00:00:0F:0F: not found on the segment\nno device to send to\n");
}

TEST(CliProcess, HelpUsageAndARunningCopy) {
    ToolRun run = RunTool("send --help");
    EXPECT_EQ(run.code, ExitOk);
    EXPECT_EQ(run.out, CliUsage(CliCommand::Send));

    run = RunTool("send -i eth9 --bogus");
    EXPECT_EQ(run.code, ExitUsage);
    EXPECT_NE(run.out.find("lumicord-cli: unknown option: --bogus\n"), std::string::npos);

    // The desktop program's lock, taken where the tool looks for it.
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedDir = saved != nullptr ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", OwnToolRuntimeDir().c_str(), 1);
    CSingleInstanceLock desktop(kInstanceMutexName);
    if (saved != nullptr)
        ::setenv("XDG_RUNTIME_DIR", savedDir.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(desktop.Acquired());
    run = RunTool("adapters");
    EXPECT_EQ(run.code, ExitInstanceRunning);
    EXPECT_NE(run.out.find("another copy of Lumicord"), std::string::npos) << run.out;
}

// sheet after a scan: the wireless columns carry what each device reported.
TEST_F(CliSegment, SheetCarriesWhatEachDeviceReported) {
    StartSimulator({"-n", "2", "--ssid2", "lab-{n}"});
    ASSERT_TRUE(DiscoverAll(2));
    // The tool takes the template from its program directory: here, the tests' folder.
    const std::string templatePath = ProgramDirectory() + "ExcelTemplate/Template.xls";
    std::filesystem::create_directories(ProgramDirectory() + "ExcelTemplate");
    XlsBook empty;
    empty.AddSheet(u"Sheet1");
    ASSERT_TRUE(empty.Save(templatePath));

    const std::string sheet = (m_dir / "devices.xls").string();
    const ToolRun run = Cli({"sheet", "-i", CVethSegment::AppInterface(), "--config",
                             std::string(LUMICORD_CONTENT_DATA) + "/two-radios.json", "--out",
                             sheet, DeviceMacText(2), DeviceMacText(1)});
    ASSERT_EQ(run.code, ExitOk) << run.out << run.err;
    EXPECT_EQ(run.out, "wrote " + sheet + " (2 devices, wireless columns on)\n");
    XlsBook book;
    ASSERT_TRUE(book.Load(sheet));
    const XlsSheet& cells = *book.GetSheet(0);
    // mac, three WAN groups (vid and PPPoE for the first and third), then the wireless columns.
    const std::uint32_t ssid5 = 1 + 4 + 1 + 4;
    ASSERT_EQ(cells.ReadStr(0, ssid5), u"ssid_5g");
    const std::u16string expected[] = {u"Lumicord-0002-5G", u"key5-0002", u"lab-0002",
                                       u"key24-0002"};
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(cells.ReadStr(1, ssid5 + i), expected[i]);
    EXPECT_EQ(cells.ReadStr(2, ssid5 + 2), u"lab-0001");
}

// A device's texts cannot forge output: a line feed and a tab in an SSID stay inside its field,
// and bytes that are not UTF-8 leave the JSON valid (each such byte becomes U+FFFD).
TEST_F(CliSegment, ScanOutputHoldsWhateverTheDeviceReports) {
    StartSimulator({"-n", "1", "--ssid2", "evil\n02:00:00:00:00:99\tfake", "--ssid5", "caf\xE9",
                    "--key2", "k\x1B[2J"});
    ASSERT_TRUE(DiscoverAll(1));
    ToolRun run = Cli({"scan", "-i", CVethSegment::AppInterface()});
    EXPECT_EQ(run.code, ExitOk);
    EXPECT_EQ(run.out, DeviceMacText(1) +
                           "\tevil\\n02:00:00:00:00:99\\tfake\tcaf\\xE9\tk\\x1B[2J\tkey5-0001\n");

    run = Cli({"scan", "-i", CVethSegment::AppInterface(), "--json"});
    EXPECT_EQ(run.code, ExitOk);
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    ASSERT_TRUE(reader->parse(run.out.data(), run.out.data() + run.out.size(), &root, &errors))
        << errors << run.out;
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0]["ssid2"].asString(), "evil\n02:00:00:00:00:99\tfake");
    EXPECT_EQ(root[0]["ssid5"].asString(), "caf\xEF\xBF\xBD");
    EXPECT_EQ(root[0]["wpakey2"].asString(), "k\x1B[2J");
    EXPECT_EQ(run.out.find('\xE9'), std::string::npos);
}

// A transfer that outlasts the devices page's 15 seconds (a slow device) is followed to its end,
// and a failure that a device outside the batch reports meanwhile neither ends the batch nor
// counts for it.
TEST_F(CliSegment, SendFollowsASlowTransferToItsEndWhateverANeighbourReports) {
    StartSimulator({"-n", "2", "--fault", "ack-delay=100@1"});
    ASSERT_TRUE(DiscoverAll(2));
    const std::string config = (m_dir / "big.xml").string();
    const std::string bytes = PatternBytes(30 * 1024, 4);
    WriteWholeFile(config, bytes);
    const std::string target = DeviceMacText(1);

    // The neighbour's forged "config failed", once the target's transfer runs.
    std::thread neighbour([&] {
        ap_info_stu row;
        if (!WaitFor([&] { return Row(target, row) && row.para_status == Operating; }, 10s))
            return;
        auto wire =
            CLinkEndpoint::Open(CVethSegment::DeviceInterface(), 1, EndpointUse::TransferPath);
        if (!wire)
            return;
        LinkFrame outcome = BuildFrameTemplate(CVethSegment::AppMac(), DeviceMacOf(2));
        outcome.msg_type.set(MsgConfigFile);
        outcome.op_code.set(OpConfigFail);
        wire->Send(outcome);
    });
    const auto start = std::chrono::steady_clock::now();
    const ToolRun run =
        Cli({"send", "-i", CVethSegment::AppInterface(), "--config", config, target});
    const auto took = std::chrono::steady_clock::now() - start;
    neighbour.join();
    ap_info_stu row;
    ASSERT_TRUE(Row(DeviceMacText(2), row));
    EXPECT_EQ(row.para_status, OperateFail); // the forged outcome did arrive
    EXPECT_EQ(run.code, ExitOk) << run.out << run.err;
    EXPECT_EQ(run.out, target + "\tconfig: Operate success\tlogo: Wait operate\tanti-theft: "
                                "Wait operate\tresult: success\n");
    // 30 chunks, each acknowledged 100 ms late: longer than the 1.5 s follow of these timings.
    EXPECT_GT(took, 2s);
    std::string saved = target + ".config";
    std::replace(saved.begin(), saved.end(), ':', '-');
    EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(OutDir() / saved) == bytes; }, 5s))
        << "the device did not receive the whole file";
}

// --repeat 3: three whole batches in one run, each reported with its device lines and a round
// line, and each round's outcomes in the log.
TEST_F(CliSegment, RepeatRunsAndReportsEachRound) {
    StartSimulator({"-n", "2"});
    ASSERT_TRUE(DiscoverAll(2));
    const std::string config = (m_dir / "c.xml").string();
    WriteWholeFile(config, PatternBytes(3000, 5));
    const ToolRun run = Cli({"send", "-i", CVethSegment::AppInterface(), "--config", config,
                             DeviceMacText(2), DeviceMacText(1), "--repeat", "3"});
    EXPECT_EQ(run.code, ExitOk) << run.out << run.err;
    std::string expected;
    for (int round = 1; round <= 3; ++round)
        for (int device : {2, 1, 0})
            expected += device == 0 ? "round " + std::to_string(round) + " of 3: exit 0\n"
                                    : DeviceMacText(device) +
                                          "\tconfig: Operate success\tlogo: Wait operate\t"
                                          "anti-theft: Wait operate\tresult: success\n";
    EXPECT_EQ(run.out, expected);
    const std::string log = ReadWholeFile(LogDir() / TodayFolder() / "Success.txt");
    for (int device : {1, 2})
        EXPECT_EQ(CountOccurrences(log, DeviceMacText(device) + "\tPARA_DATA\t"), 3) << log;
}

// A scan that finds more devices than the list holds lists as many as it holds and says so.
TEST_F(CliSegment, ScanListsAtMostTheDeviceLimitAndSaysSo) {
    StartSimulator({"-n", "5"});
    ASSERT_TRUE(DiscoverAll(5)); // the simulator is up
    m_manager = std::make_unique<AcTransmitManage>(*m_store, *m_log, 3);
    const ToolRun run = Cli({"scan", "-i", CVethSegment::AppInterface()});
    EXPECT_EQ(run.code, ExitOk);
    EXPECT_EQ(CountLines(run.out), 3) << run.out;
    EXPECT_EQ(run.err, "device list full: 3 devices listed, replies of further devices ignored\n");
    EXPECT_EQ(RowCount(), 3);
}

// The final report comes from one listing: lines in the order asked for, a device without a
// row reported as not started, rows of other devices left out.
TEST(CliReport, OneLinePerTargetFromOneListing) {
    DeviceListing listing;
    const auto add = [&](const char* mac, int para, int antiTheft) {
        ap_info_stu row{};
        std::snprintf(row.mac, sizeof row.mac, "%s", mac);
        row.para_status = para;
        row.logo_status = WaitOperate;
        row.antitheft_status = antiTheft;
        listing.rows.push_back(row);
    };
    add("02:00:00:00:00:01", OperateSuccess, WaitOperate);
    add("02:00:00:00:00:02", WaitOperate, LockcodeMismatch);
    add("02:00:00:00:00:03", OperateFail, WaitOperate);
    std::FILE* out = std::tmpfile();
    EXPECT_FALSE(
        ReportBatch(listing, {"02:00:00:00:00:02", "02:00:00:00:00:01", "02:00:00:00:00:09"}, out));
    EXPECT_EQ(ReadBackAndClose(out),
              "02:00:00:00:00:02\tconfig: Wait operate\tlogo: Wait operate\tanti-theft: "
              "Lockcode mismatch\tresult: failed\n"
              "02:00:00:00:00:01\tconfig: Operate success\tlogo: Wait operate\tanti-theft: Wait "
              "operate\tresult: success\n"
              "02:00:00:00:00:09\tconfig: Wait operate\tlogo: Wait operate\tanti-theft: Wait "
              "operate\tresult: not started\n");
    out = std::tmpfile();
    EXPECT_TRUE(ReportBatch(listing, {"02:00:00:00:00:01"}, out));
    std::fclose(out);
}
