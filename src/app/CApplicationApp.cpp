#include "app/CApplicationApp.h"

#include <optional>
#include <string>

#include "app/CApplicationHooks.h"
#include "base/DiagnosticLog.h"
#include "base/LanguageTables.h"
#include "base/SettingsFile.h"
#include "link/AcTransmitManage.h"
#include "platform/DataFolder.h"
#include "platform/ProgramDirectory.h"
#include "platform/SingleInstanceLock.h"
#include "platform/SystemMessage.h"
#include "platform/TextConversion.h"
#include "records/CSqlManagement.h"
#include "records/ResultLog.h"

namespace lumicord {
namespace {
constexpr unsigned kCommonControlsStructSize = 8;
constexpr unsigned kCommonControlsAllClasses = 0xFF;
// A stopped transmitter ends within milliseconds; this bounds the wait for one stuck elsewhere.
constexpr std::chrono::seconds kTransferStopBound{2};
constexpr const char16_t* kDataFolderFailed = u"Cannot make the data folder %s: %s";
constexpr const char16_t* kLockFailed = u"Cannot take the single-instance lock: %s";
} // namespace

CApplicationApp::CApplicationApp(CApplicationHooks& hooks, std::string instanceName,
                                 std::string programDirectory)
    : m_hooks(hooks), m_instanceName(std::move(instanceName)),
      m_programDirectory(std::move(programDirectory)) {}

CApplicationApp::~CApplicationApp() = default;

bool CApplicationApp::InitInstance() {
    // The start-up order. Steps 1-2 (the sockets layer, version 1.1), 5 (graphics) and 9
    // (COM for this thread) start system services that Linux does not have: POSIX sockets,
    // Qt's painting and no component model need no start-up, so those steps do nothing here
    // and cannot fail, and ExitInstance has nothing of theirs to stop.
    // 3-4. Common controls and the framework.
    m_hooks.RegisterCommonControls(kCommonControlsStructSize, kCommonControlsAllClasses);
    if (!m_hooks.InitialiseFramework())
        return false;
    // 6. One copy per user; a second one ends here without a word. A lock that cannot be
    // tried at all (an unsafe lock folder) is told once the language is known.
    auto lock = std::make_unique<CSingleInstanceLock>(m_instanceName);
    if (!lock->Acquired() && lock->Error().empty())
        return false;
    // 7-8. Language, then settings and skin paths.
    if (m_programDirectory.empty())
        m_programDirectory = lumicord::ProgramDirectory();
    LoadLanguage();
    LoadSettings();
    if (!lock->Acquired()) {
        Fail(kLockFailed, lock->Error(), {});
        return false;
    }
    m_instanceLock = std::move(lock);
    // The data folder everything below writes into.
    if (!OpenDataFolder())
        return false;
    // 10. The two services, over the data folder's store and result log.
    ObtainServices();
    // 11. The main window, run modally; its result is ignored.
    m_hooks.RunMainWindow(*this);
    m_mainWindowRan = true;
    return false;
}

int CApplicationApp::ExitInstance() {
    ++m_exitCount;
    ReleaseServices();
    return m_hooks.ExitFramework();
}

void CApplicationApp::LoadLanguage() {
    CurrentLanguageTables().Initialise(m_programDirectory);
}

void CApplicationApp::LoadSettings() {
    m_settings = ReadSettings(m_programDirectory);
    m_skinPaths = BuildSkinPaths(m_programDirectory);
}

bool CApplicationApp::OpenDataFolder() {
    const DataFolderResult data = lumicord::OpenDataFolder(m_programDirectory);
    if (!data.Ok()) {
        Fail(kDataFolderFailed, data.folder, data.error);
        return false;
    }
    m_dataFolder = data.folder;
    SetDiagnosticLogPath(m_dataFolder + "Diagnostic.log");
    return true;
}

void CApplicationApp::Fail(const char16_t* text, const std::string& first,
                           const std::string& second) {
    std::u16string note = TranslateText(text);
    for (const std::string& value : {first, second}) {
        const std::size_t at = note.find(u"%s");
        if (at != std::u16string::npos)
            note.replace(at, 2, Utf8ToUtf16(value));
    }
    m_startupFailed = true;
    m_hooks.ShowStartupFailure(*this, note);
}

void CApplicationApp::ObtainServices() {
    m_resultLog = std::make_unique<CResultLog>(m_dataFolder + "Log/");
    m_resultStore = std::make_unique<CSqlManagement>(m_dataFolder + kStoreFileName);
    // A store that cannot open is reported and start-up goes on: the pages then find nothing.
    if (const std::optional<std::string> error = m_resultStore->Open())
        ShowSystemMessage(*error);
    m_transmitManage = std::make_unique<AcTransmitManage>(*m_resultStore, *m_resultLog);
}

void CApplicationApp::ReleaseServices() {
    // Detached transmitters and the link threads write to the store: they end first, so that
    // nothing reaches the store once it is gone.
    if (m_transmitManage != nullptr) {
        m_transmitManage->StopTransfers(kTransferStopBound);
        m_transmitManage->StopThreads();
        m_transmitManage.reset();
    }
    m_resultStore.reset();
    m_resultLog.reset();
}

} // namespace lumicord
