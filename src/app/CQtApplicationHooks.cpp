/*
 * Qt implementation of the start-up hooks. InitialiseFramework makes a QApplication only when none
 * exists yet, and keeps it until ExitFramework drops it. The failure note and the main window each
 * install the application's settings and skin look for their modal run, then clear it again.
 */
#include "app/CQtApplicationHooks.h"

#include <QApplication>

#include "app/CApplicationApp.h"
#include "ui/pages/CApplicationDlg.h"
#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/SkinFont.h"
#include "ui/toolkit/ToolTipDelayStyle.h"

namespace lumicord {

CQtApplicationHooks::CQtApplicationHooks(int& argc, char** argv) : m_argc(argc), m_argv(argv) {}

CQtApplicationHooks::~CQtApplicationHooks() = default;

bool CQtApplicationHooks::InitialiseFramework() {
    if (!QApplication::instance())
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
    QApplication::setApplicationName(QStringLiteral("Lumicord"));
    // Closing the last window does not make Qt quit, so the end of the program comes from
    // RunMainWindow returning.
    QApplication::setQuitOnLastWindowClosed(false);
    RegisterFontSubstitutes();
    QApplication::setStyle(new ToolTipDelayStyle); // the application owns it
    return true;
}

void CQtApplicationHooks::ShowStartupFailure(CApplicationApp& app, const std::u16string& text) {
    SetApplicationLook(&app.Settings(), &app.SkinPaths());
    CNoteDlg note(TranslateQText(QStringLiteral("Note")), QString::fromStdU16String(text), false);
    note.DoModal();
    SetApplicationLook(nullptr, nullptr);
}

void CQtApplicationHooks::RunMainWindow(CApplicationApp& app) {
    SetApplicationLook(&app.Settings(), &app.SkinPaths());
    // The services point at the application's manager and store, which CApplicationApp keeps until
    // ExitInstance, so they outlive this window.
    CPageServices services{&app.TransmitManage(), &app.ResultStore()};
    services.programDirectory = app.ProgramDirectory();
    services.dataFolder = app.DataFolder();
    auto window = std::make_unique<CApplicationDlg>(services);
    SetApplicationMainWindow(window.get());
    window->exec();
    // The window is destroyed while its look is still installed; only then is the look cleared.
    window.reset();
    SetApplicationLook(nullptr, nullptr);
}

int CQtApplicationHooks::ExitFramework() {
    m_application.reset();
    return 0;
}

} // namespace lumicord
