/*
 * Tests how CApplicationApp starts up and exits, using a RecordingHooks double. The double logs
 * each hook call in order and, while the main window runs, copies the language file, a settings
 * colour and a skin path. Each test builds the app over a temporary program directory and an
 * instance name unique to the process, calls InitInstance and then ExitInstance, and checks the
 * call log, the store's file, the system messages shown and the single-instance lock. The last
 * test runs in a forked child under the unprivileged account to check where an installed copy
 * keeps its data.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "RunAsUser.h"
#include "TempFolder.h"
#include "app/CApplicationApp.h"
#include "app/CApplicationHooks.h"
#include "base/DiagnosticLog.h"
#include "base/LanguageTables.h"
#include "link/AcTransmitManage.h"
#include "link/TransmitJob.h"
#include "platform/SingleInstanceLock.h"
#include "platform/SystemMessage.h"
#include "platform/TextConversion.h"
#include "records/ApDiscoverStu.h"
#include "records/CSqlManagement.h"

using namespace lumicord;

namespace {

// Each override appends one line to `calls`, so a test can compare the whole sequence at once.
// RunMainWindow also copies state that can only be read while the app is running.
class RecordingHooks : public CApplicationHooks {
public:
    std::vector<std::string> calls;
    // Value returned by InitialiseFramework; a test sets it to false to make the framework step
    // fail.
    bool frameworkOk = true;

    void RegisterCommonControls(unsigned size, unsigned flags) override {
        calls.push_back("controls " + std::to_string(size) + " " + std::to_string(flags));
    }
    bool InitialiseFramework() override {
        calls.push_back("framework");
        return frameworkOk;
    }
    void RunMainWindow(CApplicationApp& app) override {
        calls.push_back("main window in " + app.ProgramDirectory());
        // Read inside the window step, because this is the only point that shows what was loaded
        // before the window ran.
        languageFileWhileRunning = CurrentLanguageTables().LanguageFilePath();
        childBkColorWhileRunning = app.Settings().childBkColor;
        mainBkWhileRunning = app.SkinPaths().mainBkPng;
    }
    int ExitFramework() override {
        calls.push_back("exit framework");
        return 0;
    }
    std::string languageFileWhileRunning;
    ColorRef childBkColorWhileRunning = 0;
    std::string mainBkWhileRunning;
};

// Built from the process id, so separate test processes use different lock names. Tests that need
// a lock of their own add a suffix.
std::string TestInstanceName() {
    return "lumicord-app-test-" + std::to_string(::getpid());
}

} // namespace

TEST(ApplicationStartup, RunsTheStepsInOrderAndTheMainWindowOnce) {
    TempFolder folder;
    // The space in the folder name must come through unchanged in the path the hooks report.
    const std::string directory = folder.Path() + "lumicord test/";
    ASSERT_TRUE(std::filesystem::create_directories(directory));
    RecordingHooks hooks;
    CApplicationApp app(hooks, TestInstanceName(), directory);
    EXPECT_FALSE(app.InitInstance()); // false also after a complete run
    EXPECT_TRUE(app.MainWindowRan());
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(app.ExitInstanceCount(), 1);
    // Expected log: controls registered with size 8 and flags 255, then the framework, the window
    // exactly once, and the framework exit last.
    const std::vector<std::string> expected = {"controls 8 255", "framework",
                                               "main window in " + directory, "exit framework"};
    EXPECT_EQ(hooks.calls, expected);
    // The language tables were loaded from the program directory before the window ran.
    EXPECT_EQ(hooks.languageFileWhileRunning, directory + "Languages/English.lng");
}

TEST(ApplicationStartup, OwnsItsStoreInTheProgramDirectoryUntilExit) {
    struct StoreHooks : RecordingHooks {
        void RunMainWindow(CApplicationApp& app) override {
            databasePath = app.ResultStore().DatabasePath();
            fileWhileRunning = std::filesystem::exists(databasePath);
            // Only the MAC is set and the rest of the record stays zero. memcpy copies at most the
            // size of the field, so a successful AddDevice shows the store can be written during
            // the run.
            ap_discover_stu device{};
            const std::string mac = "02:00:00:00:00:01";
            std::memcpy(device.mac, mac.data(), std::min(mac.size(), sizeof device.mac));
            added = app.ResultStore().AddDevice(device);
        }
        std::string databasePath;
        bool fileWhileRunning = false;
        bool added = false;
    } hooks;
    TempFolder folder;
    std::vector<std::string> messages;
    // Collects the system messages so the test can check that none were shown. The previous
    // handler is put back before the checks.
    const SystemMessageHandler previous =
        SetSystemMessageHandler([&messages](const std::string& text) { messages.push_back(text); });
    CApplicationApp app(hooks, TestInstanceName(), folder.Path());
    app.InitInstance();
    EXPECT_EQ(hooks.databasePath, folder.Path() + "data.mdb");
    EXPECT_TRUE(hooks.fileWhileRunning);
    EXPECT_TRUE(hooks.added);
    app.ExitInstance();
    SetSystemMessageHandler(previous);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "data.mdb")); // deleted at exit
}

TEST(ApplicationStartup, AStoreThatCannotOpenIsShownAndStartUpGoesOn) {
    TempFolder folder;
    std::vector<std::string> messages;
    const SystemMessageHandler previous =
        SetSystemMessageHandler([&messages](const std::string& text) { messages.push_back(text); });
    // A folder with something in it where the store's file belongs: it can be neither
    // deleted nor opened.
    folder.Write("data.mdb/keep", "x");
    RecordingHooks hooks;
    CApplicationApp app(hooks, TestInstanceName(), folder.Path());
    app.InitInstance();
    SetSystemMessageHandler(previous);
    // The failed open gives exactly one message, and start-up still reaches the window.
    EXPECT_EQ(messages, std::vector<std::string>{"Failed to open database, unable to get data."});
    EXPECT_TRUE(app.MainWindowRan());
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST(ApplicationStartup, SecondCopyEndsSilentlyAndLeavesTheFirstRunning) {
    const std::string name = TestInstanceName() + "-second";
    CSingleInstanceLock running(name); // the first copy
    ASSERT_TRUE(running.Acquired());

    TempFolder folder;
    RecordingHooks hooks;
    CApplicationApp second(hooks, name, folder.Path());
    EXPECT_FALSE(second.InitInstance());
    EXPECT_FALSE(second.MainWindowRan());
    second.ExitInstance();
    EXPECT_EQ(second.ExitInstanceCount(), 1);
    // The first copy's lock is still held after the second copy gives up.
    EXPECT_TRUE(running.Acquired());
    // The second copy still registers the controls and starts and stops the framework, but it
    // never reaches the window.
    const std::vector<std::string> expected = {"controls 8 255", "framework", "exit framework"};
    EXPECT_EQ(hooks.calls, expected);
}

TEST(ApplicationStartup, FrameworkFailureEndsStartUpBeforeTheLock) {
    const std::string name = TestInstanceName() + "-framework";
    TempFolder folder;
    RecordingHooks hooks;
    hooks.frameworkOk = false;
    {
        // The app is scoped so it is destroyed before the lock is tried; a successful acquire
        // afterwards shows nothing was left holding the name.
        CApplicationApp app(hooks, name, folder.Path());
        EXPECT_FALSE(app.InitInstance());
        EXPECT_FALSE(app.MainWindowRan());
        app.ExitInstance();
    }
    CSingleInstanceLock free(name); // nobody took the lock
    EXPECT_TRUE(free.Acquired());
}

TEST(ApplicationStartup, SettingsAndSkinPathsAreReadBeforeTheMainWindow) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // Only ChildBkColor is written; 0,0,255 is read as red, green and blue into a ColorRef.
    folder.Write("Setting.ini", "[Color]\nChildBkColor=0,0,255\n");
    RecordingHooks hooks;
    CApplicationApp app(hooks, TestInstanceName() + "-settings", folder.Path());
    app.InitInstance();
    app.ExitInstance();
    EXPECT_EQ(hooks.childBkColorWhileRunning, MakeColorRef(0, 0, 255));
    EXPECT_EQ(hooks.mainBkWhileRunning, folder.Path() + "Skin/main_bk.png");
    // A colour missing from the file keeps its default, here 215,215,215 for lineColor.
    EXPECT_EQ(app.Settings().lineColor, MakeColorRef(215, 215, 215));
}

TEST(ApplicationStartup, ExitStopsRunningTransfersBeforeTheStoreGoes) {
    struct BatchHooks : RecordingHooks {
        void RunMainWindow(CApplicationApp& app) override {
            // A job left running when the window closes: no adapter is chosen, so its
            // transmitter keeps trying to open an endpoint.
            TransmitJob job =
                MakeTransmitJob({2, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 2}, JobConfigFile);
            // The job must be accepted and still counted as running when the window step returns,
            // so ExitInstance has a live transfer to stop.
            startedJob = app.TransmitManage().StartTransmitJob(job);
            runningAtEnd = app.TransmitManage().RunningTransfers();
        }
        bool startedJob = false;
        int runningAtEnd = -1;
    } hooks;
    TempFolder folder;
    CApplicationApp app(hooks, TestInstanceName(), folder.Path());
    app.InitInstance();
    ASSERT_TRUE(hooks.startedJob);
    EXPECT_EQ(hooks.runningAtEnd, 1);
    // Under the sanitizers a transmitter writing to the destroyed store would be caught here.
    app.ExitInstance();
}

// An installed copy: the program directory is root's and read-only for the user, so the store,
// its log and the diagnostic log go to the user's data folder; a data folder that cannot be
// made is told to the user and nothing else starts.
TEST(ApplicationStartup, ReadOnlyProgramDirectoryUsesTheUsersDataFolder) {
    // Adds the store and diagnostic log paths to the call log, and records a start-up failure
    // there instead of showing it.
    struct FolderHooks : RecordingHooks {
        void RunMainWindow(CApplicationApp& app) override {
            RecordingHooks::RunMainWindow(app);
            calls.push_back("store " + app.ResultStore().DatabasePath());
            calls.push_back("diagnostics " + DiagnosticLogPath());
        }
        void ShowStartupFailure(CApplicationApp&, const std::u16string& text) override {
            calls.push_back("failure " + Utf16ToUtf8(text));
        }
    };
    TempFolder top;
    // Mode 0755 lets the unprivileged child pass through the temporary folder but not write in it.
    std::filesystem::permissions(top.Path(), std::filesystem::perms(0755));
    const std::string program = top.Path() + "program/";
    std::filesystem::create_directory(program);
    const std::string home = top.Path() + "home/";
    std::filesystem::create_directory(home);
    // The home folder belongs to the unprivileged account, so a data folder can be made inside it.
    ASSERT_EQ(::chown(home.c_str(), lumicord::testing::kNobodyUid, lumicord::testing::kNogroupGid),
              0);
    // A plain file: a data folder path under it cannot be created, which gives the "Not a
    // directory" failure.
    const std::string blocked = top.Write("file", "not a folder");

    struct Case {
        std::string xdgDataHome;
        std::vector<std::string> calls;
    };
    // The first case expects the store and the diagnostic log under XDG_DATA_HOME/lumicord; the
    // second expects only the failure line.
    const Case cases[] = {
        {home + "data",
         {"main window in " + program, "store " + home + "data/lumicord/data.mdb",
          "diagnostics " + home + "data/lumicord/Diagnostic.log"}},
        {blocked + "/data",
         {"failure Cannot make the data folder " + blocked + ": Not a directory"}},
    };
    for (const Case& c : cases) {
        const auto calls = lumicord::testing::RunAsUser(
            lumicord::testing::kNobodyUid, lumicord::testing::kNogroupGid, [&] {
                ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
                ::setenv("XDG_DATA_HOME", c.xdgDataHome.c_str(), 1);
                FolderHooks hooks;
                CApplicationApp app(hooks, TestInstanceName(), program);
                app.InitInstance();
                app.ExitInstance();
                std::string lines;
                // Skips the first two entries (controls and framework) and the last one (framework
                // exit), keeping only what happened in between.
                for (std::size_t i = 2; i + 1 < hooks.calls.size();
                     ++i) // between framework and exit
                    lines += hooks.calls[i] + "\n";
                // The final word tells a failure from a run, so the parent compares a single text.
                return lines + (app.StartupFailed() ? "failed" : "ran");
            });
        ASSERT_TRUE(calls.has_value()) << c.xdgDataHome;
        std::string expected;
        for (const std::string& call : c.calls)
            expected += call + "\n";
        // A case with exactly one expected call is the failure case.
        expected += c.calls.size() == 1 ? "failed" : "ran";
        EXPECT_EQ(*calls, expected);
    }
    // Neither case wrote anything into the read-only program directory.
    EXPECT_TRUE(std::filesystem::is_empty(program));
}
