// The application object: brings the process-wide services up in their fixed order, keeps a
// second copy from running, runs the main window and shuts the services down again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Settings.h"
#include "base/SkinPaths.h"
#include "platform/SingleInstanceLock.h"

namespace lumicord {

class AcTransmitManage;
class CApplicationHooks;
class CResultLog;
class CSqlManagement;
class CSingleInstanceLock;

class CApplicationApp {
public:
    // `instanceName` names the single-instance lock; `programDirectory` overrides the
    // executable's folder (tests), and must end in '/'. The data folder is chosen from it.
    explicit CApplicationApp(CApplicationHooks& hooks,
                             std::string instanceName = kInstanceMutexName,
                             std::string programDirectory = {});
    ~CApplicationApp();
    CApplicationApp(const CApplicationApp&) = delete;
    CApplicationApp& operator=(const CApplicationApp&) = delete;

    // Runs start-up and, when it succeeds, the main window to its end. Always false: either
    // start-up failed or the main window has already run.
    bool InitInstance();
    // Stops the services (running transfers, then the manager's threads, then the store), then
    // the framework.
    // Returns the framework's exit code.
    int ExitInstance();

    // The program directory, ending in '/': what the program only reads (skin, languages,
    // settings, the workbook template, the shipped empty anti-theft templates).
    const std::string& ProgramDirectory() const { return m_programDirectory; }
    // The data folder, ending in '/': everything the program writes (data.mdb, Log/, the
    // diagnostic log, Modify*/, the saved anti-theft templates). Set during start-up.
    const std::string& DataFolder() const { return m_dataFolder; }
    // The look of the program from Setting.ini and the skin picture paths; filled at start-up
    // before the main window is created. Windows read them here.
    const CSettings& Settings() const { return m_settings; }
    const CSkinPaths& SkinPaths() const { return m_skinPaths; }
    // The discovery manager and the result store made in step 10 in the data folder (with
    // the result log in its Log folder); only valid once start-up got that far and until
    // ExitInstance.
    AcTransmitManage& TransmitManage() const { return *m_transmitManage; }
    CSqlManagement& ResultStore() const { return *m_resultStore; }

    // True once step 11 ran: the main window was shown and has ended.
    bool MainWindowRan() const { return m_mainWindowRan; }
    // True when start-up stopped on a failure the user was told about.
    bool StartupFailed() const { return m_startupFailed; }
    int ExitInstanceCount() const { return m_exitCount; }

private:
    void LoadLanguage();
    void LoadSettings();
    bool OpenDataFolder();
    // Tells the user `text` (translated) with its %s replaced by `first` and `second`, and
    // marks start-up failed.
    void Fail(const char16_t* text, const std::string& first, const std::string& second);
    void ObtainServices();
    void ReleaseServices();

    CApplicationHooks& m_hooks;
    std::string m_instanceName;
    std::string m_programDirectory;
    std::string m_dataFolder;
    std::unique_ptr<CSingleInstanceLock> m_instanceLock;
    CSettings m_settings;
    CSkinPaths m_skinPaths;
    // Declared in the order they are made: the manager goes before the store and the log.
    std::unique_ptr<CResultLog> m_resultLog;
    std::unique_ptr<CSqlManagement> m_resultStore;
    std::unique_ptr<AcTransmitManage> m_transmitManage;
    bool m_mainWindowRan = false;
    bool m_startupFailed = false;
    int m_exitCount = 0;
};

} // namespace lumicord
