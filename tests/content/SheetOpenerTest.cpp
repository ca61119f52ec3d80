#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "TempFolder.h"
#include "content/SheetOpener.h"

using namespace lumicord;
using namespace std::chrono_literals;

TEST(SheetOpener, DesktopExecArguments) {
    const struct {
        const char* exec;
        std::vector<std::string> args;
    } cases[] = {
        {"libreoffice --calc %U", {"libreoffice", "--calc", "/s/a b.xls"}},
        {"\"/opt/My Office/calc\" --view %f", {"/opt/My Office/calc", "--view", "/s/a b.xls"}},
        {"gnumeric", {"gnumeric", "/s/a b.xls"}},
        {"app %i %c 100%% %F", {"app", "100%", "/s/a b.xls"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExecArguments(c.exec, "/s/a b.xls"), c.args) << c.exec;
}

TEST(SheetOpener, OpenDeviceSheetNotes) {
    std::string note;
    EXPECT_TRUE(OpenDeviceSheet(
        "s.xls", [](const std::string&, std::string&) { return true; }, note));
    EXPECT_FALSE(OpenDeviceSheet(
        "s.xls",
        [](const std::string&, std::string& own) { return own = "Open excel fail!", false; },
        note));
    EXPECT_EQ(note, "Open excel fail!\nUnable to open excel file!");
    EXPECT_FALSE(OpenDeviceSheet(
        "s.xls", [](const std::string&, std::string&) { return false; }, note));
    EXPECT_EQ(note, "Unable to open excel file!");
}

// A fake desktop: xdg-mime names calc-test.desktop, whose Exec is bin/calc-test with `body`.
// bin/fakecalc plays a running instance: it writes a lock naming this host beside the sheet
// given as $1, keeps running for $2 seconds and removes the lock when $3 is "tidy".
class FakeDesktop {
public:
    explicit FakeDesktop(const std::string& launcher) {
        Script("xdg-mime", "echo calc-test.desktop\n");
        Script("calc-test", launcher);
        Script("fakecalc", "lock=\"$(dirname \"$1\")/.~lock.$(basename \"$1\")#\"\n"
                           "printf ',me,%s,12.12.2026 22:11,file:///x;' "
                           "\"$(cat /proc/sys/kernel/hostname)\" > \"$lock\"\n"
                           "sleep \"$2\"\n"
                           "if [ \"$3\" = tidy ]; then rm -f \"$lock\"; fi\n");
        std::filesystem::create_directories(m_data + "applications");
        std::ofstream(m_data + "applications/calc-test.desktop")
            << "[Desktop Entry]\nType=Application\nName=Calc\nExec=" << m_bin << "calc-test %U\n";
        m_oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (m_bin + ":" + m_oldPath).c_str(), 1);
        setenv("XDG_DATA_HOME", m_data.c_str(), 1);
    }
    ~FakeDesktop() {
        setenv("PATH", m_oldPath.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }
    void Script(const std::string& name, const std::string& body) const {
        const std::string path = m_bin + name;
        std::filesystem::create_directories(m_bin);
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
    }
    std::string Sheet() const { return m_folder.Path() + "sheet.xls"; }
    std::string Lock() const { return m_folder.Path() + ".~lock.sheet.xls#"; }

    // Opens the sheet; a wait still running after 10 s fails the test and is released by
    // removing the lock.
    bool Open(std::string& note, std::chrono::steady_clock::duration& waited) {
        DesktopOpenerOptions options;
        options.lockOwnerNames = {"fakecalc"};
        const auto start = std::chrono::steady_clock::now();
        auto opened = std::async(
            std::launch::async, [&] { return OpenWithDesktopApplication(Sheet(), note, options); });
        if (opened.wait_for(10s) != std::future_status::ready) {
            ADD_FAILURE() << "the open is still waiting for " << Lock();
            std::filesystem::remove(Lock());
        }
        const bool result = opened.get();
        waited = std::chrono::steady_clock::now() - start;
        return result;
    }

private:
    TempFolder m_folder;
    std::string m_bin = m_folder.Path() + "bin/", m_data = m_folder.Path() + "data/";
    std::string m_oldPath;
};

// A launcher that hands the file to a running instance and exits at once: the wait lasts
// until the instance's lock file beside the sheet is gone, or until the instance has ended
// and left its lock behind.
TEST(SheetOpener, WaitsForTheLockFileOfARunningInstance) {
    for (const bool tidy : {true, false}) {
        FakeDesktop desktop(std::string("fakecalc \"$1\" 0.4 ") + (tidy ? "tidy" : "crash") +
                            " &\n");
        std::string note;
        std::chrono::steady_clock::duration waited{};
        EXPECT_TRUE(desktop.Open(note, waited)) << note;
        EXPECT_GE(waited, 350ms) << tidy;
        EXPECT_EQ(std::filesystem::exists(desktop.Lock()), !tidy);
    }
}

// A launcher that fails at start or crashes is a failed open that names it, whatever lock
// file it left.
TEST(SheetOpener, FailedLauncherIsAFailedOpen) {
    const std::string leavesLock =
        "lock=\"$(dirname \"$1\")/.~lock.$(basename \"$1\")#\"\n"
        "printf ',me,%s,date,url;' \"$(cat /proc/sys/kernel/hostname)\" > \"$lock\"\n";
    const struct {
        std::string launcher;
        const char* note;
    } cases[] = {
        {leavesLock + "echo 'Unspecified Application Error' >&2\nexit 1\n",
         "calc-test exited with status 1."},
        {leavesLock + "kill -SEGV $$\n", "calc-test was ended by signal 11."},
    };
    for (const auto& c : cases) {
        FakeDesktop desktop(c.launcher);
        std::string note;
        std::chrono::steady_clock::duration waited{};
        EXPECT_FALSE(desktop.Open(note, waited));
        EXPECT_EQ(note, c.note);
        std::string shown;
        EXPECT_FALSE(OpenDeviceSheet(
            desktop.Sheet(),
            [&](const std::string&, std::string& own) { return own = note, false; }, shown));
        EXPECT_EQ(shown, std::string(c.note) + "\nUnable to open excel file!");
    }
}

TEST(SheetOpener, NoApplicationRegistered) {
    FakeDesktop desktop("exit 0\n");
    desktop.Script("xdg-mime", "exit 0\n");
    std::string note;
    std::chrono::steady_clock::duration waited{};
    EXPECT_FALSE(desktop.Open(note, waited));
    EXPECT_EQ(note, "Open excel fail!");
}

TEST(SheetOpener, LockFileHost) {
    EXPECT_EQ(LockFileHost(",root,vm,12.12.2026 22:11,file:///root/.config/libreoffice/4;"), "vm");
    EXPECT_EQ(LockFileHost("Ann Lee,ann,desk-7,date,url;"), "desk-7");
    EXPECT_EQ(LockFileHost("x"), "");
    EXPECT_EQ(LockFileHost(""), "");
}

TEST(SheetOpener, LockFileWait) {
    TempFolder folder;
    const std::string lock = folder.Path() + ".~lock.s.xls#";
    // Absent and not appearing within the window: returns after the window.
    auto start = std::chrono::steady_clock::now();
    WaitForLockFileGone(lock, 100ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 90ms);
    // Created late and removed later still: the wait covers both.
    start = std::chrono::steady_clock::now();
    std::thread user([&] {
        std::this_thread::sleep_for(50ms);
        folder.Write(".~lock.s.xls#", "x");
        std::this_thread::sleep_for(300ms);
        std::filesystem::remove(lock);
    });
    WaitForLockFileGone(lock, 5s);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 340ms);
    EXPECT_FALSE(std::filesystem::exists(lock));
    user.join();
}
