// The desktop program as a person runs it, under Xvfb in the segment's namespace, killed with
// SIGKILL in a scan and while discovery fills its store (both seen on the wire) and in an
// anti-theft batch once some outcomes are logged, then started again: it opens a new store and
// a scan (or a batch) driven by real clicks (xdotool) runs to its end; no daily log line is torn.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "FrameWait.h"
#include "LogRecordCheck.h"
#include "ShellRun.h"
#include "TempFolder.h"
#include "VethTest.h"
#include "link/LinkEndpoint.h"

using namespace lumicord;
using namespace lumicord::testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Where the adapter page's controls are in the main window: the page's place plus the
// control's rectangle centre.
constexpr const char* kAdapterListAt = "409 258";
constexpr const char* kStartScanAt = "409 320";
// The devices page at (0, 48): its Anti-Theft Protection button and the grid's header box
// (the grid at (24, 92), its first column 63 wide, its header row 38 high).
constexpr const char* kAntiTheftAt = "251 84";
constexpr const char* kTickAllAt = "55 159";
// The anti-theft page, centred at (198, 57) with its switch on: lock code, confirm lock code,
// AC name and Apply.
constexpr const char* kLockCodeAt = "451 157";
constexpr const char* kConfirmLockCodeAt = "451 193";
constexpr const char* kAcNameAt = "451 327";
constexpr const char* kApplyAt = "563 456";
// OK in a note window.
constexpr const char* kNoteOkAt = "365 141";
// The devices of the run after the kill: addresses no killed run's store can hold.
constexpr const char* kNewDevices = "02:00:00:00:70:01";

// Rows of ap_info for kNewDevices in a copy of the store file (the program may be writing the file
// itself); -1 while the copy does not read.
int StoreRows(const fs::path& store, const fs::path& copy) {
    std::error_code error;
    fs::copy_file(store, copy, fs::copy_options::overwrite_existing, error);
    if (error)
        return -1;
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM ap_info WHERE mac LIKE '02:00:00:00:70:%'",
                               -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            rows = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

} // namespace

class DesktopKillSegment : public VethTest {
protected:
    void SetUp() override {
        VethTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // A program directory of the test's own: its data.mdb, Log/ and lock are nobody else's.
        const fs::path built = LUMICORD_DESKTOP_PATH;
        m_program = fs::path(m_folder.Path()) / "lumicord";
        std::error_code error;
        fs::create_hard_link(built, m_program, error);
        if (error)
            fs::copy_file(built, m_program, error);
        for (const char* sub : {"Skin", "Languages", "ExcelTemplate", "IniTemplate"})
            if (fs::exists(built.parent_path() / sub))
                fs::copy(built.parent_path() / sub, m_program.parent_path() / sub,
                         fs::copy_options::recursive, error);
        for (const char* sub : {"ModifyExcel", "ModifyXml", "ModifyJson", "ModifyPicture", "run"})
            fs::create_directories(m_program.parent_path() / sub);
        fs::permissions(m_program.parent_path() / "run", fs::perms::owner_all);
        StartXvfb();
        ASSERT_FALSE(m_display.empty()) << "Xvfb did not start";
    }
    void TearDown() override {
        if (m_xvfb > 0) {
            ::kill(m_xvfb, SIGTERM);
            ::waitpid(m_xvfb, nullptr, 0);
        }
        VethTest::TearDown();
    }

    // Xvfb on a display number it picks itself, inside the namespace like everything here.
    void StartXvfb() {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return;
        m_xvfb = ::fork();
        if (m_xvfb == 0) {
            ::close(pipeFds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string fd = std::to_string(pipeFds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        // The display number and a line end, once the server is ready.
        std::string number;
        char c = 0;
        while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipeFds[0]);
        if (c == '\n' && !number.empty())
            m_display = ":" + number;
    }

    std::string X(const std::string& command) {
        return RunShell("DISPLAY=" + m_display + " timeout 30 " + command).output;
    }

    // The simulator with `devices` devices, once it plays on its end.
    pid_t StartDevices(int devices, const char* macBase = "02:00:00:00:00:01") {
        const fs::path output = m_program.parent_path() / "devsim.txt";
        std::error_code error;
        fs::remove(output, error);
        const pid_t sim =
            StartDevsim({"-n", std::to_string(devices), "--mac-base", macBase}, output.string());
        EXPECT_TRUE(WaitUntil(
            [&] { return ReadFile(output).find("devices on") != std::string::npos; }, 10s));
        return sim;
    }

    pid_t StartProgram() {
        return m_segment->Spawn({"/usr/bin/env", "DISPLAY=" + m_display, "QT_QPA_PLATFORM=xcb",
                                 "XDG_RUNTIME_DIR=" + (m_program.parent_path() / "run").string(),
                                 "ASAN_OPTIONS=detect_leaks=0", m_program.string()},
                                (m_program.parent_path() / "program.txt").string());
    }

    // The first visible window named by `pattern`; empty when there is none.
    std::string FindWindow(const std::string& pattern, bool wait) {
        std::string window = X("xdotool search " + std::string(wait ? "--sync " : "") +
                               "--onlyvisible --name '" + pattern + "'");
        window = window.substr(0, window.find('\n'));
        if (window.find_first_not_of("0123456789") != std::string::npos)
            return {};
        return window;
    }

    void Click(const std::string& window, const char* at) {
        X("xdotool mousemove --window " + window + " " + at + " click 1");
    }

    // Waits for the main window, picks the program's end of the pair in the adapter list (the
    // second entry) and presses Start Scan.
    bool StartScan() {
        m_window = FindWindow("^Lumicord$", true);
        if (m_window.empty()) {
            ADD_FAILURE() << "no main window on " << m_display;
            return false;
        }
        X("xdotool windowactivate --sync " + m_window);
        Click(m_window, kAdapterListAt);
        X("xdotool key --delay 100 Down Return");
        Click(m_window, kStartScanAt);
        return true;
    }

    // Presses OK in the note window shown now (within `timeout`) and waits until it is gone.
    bool AnswerNote(std::chrono::milliseconds timeout) {
        std::string note;
        if (!WaitUntil([&] { return !(note = FindWindow("^Note$", false)).empty(); }, timeout))
            return false;
        Click(note, kNoteOkAt);
        return WaitUntil([&] { return FindWindow("^Note$", false).empty(); }, 10s);
    }

    // After StartScan: once the scan has ended, ticks all devices and sends them the anti-theft
    // command with lock code and AC name.
    bool StartAntiTheftBatch() {
        // The button does nothing while the scan runs; once it has ended, with nothing ticked,
        // it says "Please select the devices!" in a note.
        if (!WaitUntil(
                [&] {
                    Click(m_window, kAntiTheftAt);
                    return AnswerNote(1s);
                },
                60s)) {
            ADD_FAILURE() << "the scan did not end";
            return false;
        }
        Click(m_window, kTickAllAt);
        Click(m_window, kAntiTheftAt);
        for (const auto& [at, text] :
             {std::pair{kLockCodeAt, "K7"}, std::pair{kConfirmLockCodeAt, "K7"},
              std::pair{kAcNameAt, "ac1"}}) {
            Click(m_window, at);
            X(std::string("xdotool type --delay 50 ") + text);
        }
        Click(m_window, kApplyAt);
        // "Are you sure you want to apply configuration?"
        if (!AnswerNote(10s)) {
            ADD_FAILURE() << "no confirmation after Apply";
            return false;
        }
        return true;
    }

    TempFolder m_folder;
    fs::path m_program;
    std::string m_window; // the main window
    pid_t m_xvfb = -1;
    std::string m_display;
};

TEST_F(DesktopKillSegment, KilledInAScanTheProgramStartsAgainAndScans) {
    struct Case {
        const char* what;
        int devices;
        bool (*at)(const LinkFrame&);
        int count;
    };
    const Case cases[] = {
        {"in the scan", 20, [](const LinkFrame& f) { return f.op_code.get() == OpDiscoverRequest; },
         1},
        {"while discovery fills the store", 600,
         [](const LinkFrame& f) {
             return f.msg_type.get() == MsgDiscover && f.op_code.get() == OpReply;
         },
         200},
    };
    const fs::path store = m_program.parent_path() / "data.mdb";
    const fs::path copy = m_program.parent_path() / "copy.mdb";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto wire = CLinkEndpoint::Open(CVethSegment::AppInterface(), 1, EndpointUse::Capture);
        ASSERT_TRUE(wire);
        ASSERT_TRUE(wire->SetFilter("ether proto 0x6262"));
        pid_t sim = StartDevices(c.devices);
        pid_t program = StartProgram();
        ASSERT_TRUE(StartScan()) << ReadFile(m_program.parent_path() / "program.txt");
        int seen = 0;
        LinkFrame frame;
        const bool reached = WaitForFrameWhere(
            *wire, frame, [&](const LinkFrame& f) { return c.at(f) && ++seen >= c.count; }, 60s);
        ::kill(program, SIGKILL);
        EXPECT_EQ(m_segment->Stop(program), -1);
        ASSERT_TRUE(reached);
        m_segment->Stop(sim);
        std::printf("desktop killed %s: left data.mdb %s\n", c.what,
                    fs::exists(store) ? "behind" : "none");

        // Started again against 20 devices: a new store, and a scan that fills it.
        sim = StartDevices(20, kNewDevices);
        program = StartProgram();
        ASSERT_TRUE(StartScan());
        EXPECT_TRUE(WaitUntil([&] { return StoreRows(store, copy) == 20; }, 60s))
            << "rows: " << StoreRows(store, copy) << "\n"
            << ReadFile(m_program.parent_path() / "program.txt");
        m_segment->Stop(program);
        m_segment->Stop(sim);
    }
}

TEST_F(DesktopKillSegment, KilledInABatchTheProgramStartsAgainAndRunsABatch) {
    const fs::path dir = m_program.parent_path();
    const fs::path store = dir / "data.mdb";
    const fs::path copy = dir / "copy.mdb";
    // Devices 11-20 acknowledge 3 s late: the batch still runs when the first outcomes are in.
    pid_t sim = m_segment->Spawn({LUMICORD_DEVSIM_PATH, "-i", CVethSegment::DeviceInterface(), "-n",
                                  "20", "--fault", "ack-delay=3000@11-20"},
                                 (dir / "devsim.txt").string());
    ASSERT_TRUE(WaitUntil(
        [&] { return ReadFile(dir / "devsim.txt").find("devices on") != std::string::npos; }, 10s));
    pid_t program = StartProgram();
    ASSERT_TRUE(StartScan()) << ReadFile(dir / "program.txt");
    ASSERT_TRUE(StartAntiTheftBatch()) << ReadFile(dir / "program.txt");
    LogCheck logs;
    const bool reached =
        WaitUntil([&] { return (logs = CheckLogs(dir / "Log")).success + logs.fail >= 5; }, 60s);
    ::kill(program, SIGKILL);
    EXPECT_EQ(m_segment->Stop(program), -1);
    ASSERT_TRUE(reached) << ReadFile(dir / "program.txt");
    m_segment->Stop(sim);
    logs = CheckLogs(dir / "Log");
    EXPECT_EQ(logs.faults, std::vector<std::string>{});
    EXPECT_LT(logs.success + logs.fail, 20) << "the batch had ended before the kill";
    const int successAfterKill = logs.success;
    std::printf("desktop killed in a batch: %d outcomes logged; left data.mdb %s\n",
                logs.success + logs.fail, fs::exists(store) ? "behind" : "none");

    // Started again against 20 devices that answer at once: a new store that the scan fills,
    // and a batch with one success record per device.
    sim = StartDevices(20, kNewDevices);
    program = StartProgram();
    ASSERT_TRUE(StartScan());
    EXPECT_TRUE(WaitUntil([&] { return StoreRows(store, copy) == 20; }, 60s))
        << "rows: " << StoreRows(store, copy) << "\n"
        << ReadFile(dir / "program.txt");
    ASSERT_TRUE(StartAntiTheftBatch()) << ReadFile(dir / "program.txt");
    EXPECT_TRUE(WaitUntil(
        [&] { return (logs = CheckLogs(dir / "Log")).success - successAfterKill >= 20; }, 60s))
        << "success records: " << logs.success - successAfterKill;
    m_segment->Stop(program);
    m_segment->Stop(sim);
    logs = CheckLogs(dir / "Log");
    EXPECT_EQ(logs.faults, std::vector<std::string>{});
    EXPECT_EQ(logs.success - successAfterKill, 20);
}
