// The desktop program as a person runs it, under Xvfb in the segment's namespace, killed with
// SIGKILL in a scan and while discovery fills its store (both seen on the wire), then started
// again: it opens a new store and a scan driven by real clicks (xdotool) fills it.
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

    // Waits for the main window, picks the program's end of the pair in the adapter list (the
    // second entry) and presses Start Scan.
    bool StartScan() {
        std::string window = X("xdotool search --sync --onlyvisible --name '^Lumicord$'");
        window = window.substr(0, window.find('\n'));
        if (window.empty() || window.find_first_not_of("0123456789") != std::string::npos) {
            ADD_FAILURE() << "no main window on " << m_display << ": " << window;
            return false;
        }
        X("xdotool windowactivate --sync " + window);
        X("xdotool mousemove --window " + window + " " + kAdapterListAt + " click 1");
        X("xdotool key --delay 100 Down Return");
        X("xdotool mousemove --window " + window + " " + kStartScanAt + " click 1");
        return true;
    }

    TempFolder m_folder;
    fs::path m_program;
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
