// The main window: the page switch with its buttons and backgrounds, the exit
// confirmations, the tray menu, and Enter and Escape never closing it.
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtTest>

#include "TestSkin.h"
#include "base/LanguageTables.h"
#include "platform/ProgramVersion.h"
#include "ui/pages/CAboutDlg.h"
#include "ui/pages/CApplicationDlg.h"
#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTStaticGdiplus.h"

using namespace lumicord;

class ApplicationDlgTest : public QObject {
    Q_OBJECT
    CSettings m_settings;
    CSkinPaths m_skin = test::CommittedSkinPaths();

private slots:
    void initTestCase() {
        // Runs once before any slot: the child background is set to white (255, 255, 255) before
        // the look is registered, so every window built later starts from it.
        m_settings.childBkColor = MakeColorRef(255, 255, 255);
        // Pointers to the two members are handed over, so the look refers to this object's fields
        // for the whole run, and every dialog built by later slots uses them.
        SetApplicationLook(&m_settings, &m_skin);
    }

    // The "other id" row expects an id outside 160 to 163 (here 7) to end on page 160, with the
    // same buttons and background as the "160" row.
    void showPage_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("visiblePage");
        QTest::addColumn<bool>("minimiseShown");
        QTest::addColumn<bool>("closeShown");
        QTest::addColumn<bool>("secondCloseSet");
        QTest::addColumn<QString>("background");
        QTest::newRow("160") << 160 << 160 << false << true << true << "main_bk.png";
        QTest::newRow("161") << 161 << 161 << true << true << false << "main_bk.jpg";
        QTest::newRow("162") << 162 << 162 << false << false << false << "main_bk3.jpg";
        QTest::newRow("163") << 163 << 163 << false << false << false << "main_bk3.jpg";
        QTest::newRow("other id") << 7 << 160 << false << true << true << "main_bk.png";
    }
    void showPage() {
        QFETCH(int, id);
        QFETCH(int, visiblePage);
        QFETCH(bool, minimiseShown);
        QFETCH(bool, closeShown);
        QFETCH(bool, secondCloseSet);
        QFETCH(QString, background);
        CApplicationDlg window;
        window.show();
        window.ShowPage(PageId::Devices); // start from the page with both buttons shown
        // PageId(id) also wraps an arbitrary integer such as 7; the first ShowPage makes sure the
        // buttons start shown, so any hidden one was hidden by this call.
        window.ShowPage(PageId(id));
        // Exactly one of the four pages may be visible: the expected one.
        for (int page : {160, 161, 162, 163})
            QCOMPARE(window.Page(PageId(page))->isVisible(), page == visiblePage);
        QCOMPARE(window.MinimiseButton()->isVisible(), minimiseShown);
        QCOMPARE(window.CloseButton()->isVisible(), closeShown);
        // Matching on '/' plus the name compares only the file name, and "main_bk.png" cannot
        // match a longer name that merely ends the same way.
        QVERIFY(window.BackgroundPath().endsWith(QLatin1Char('/') + background));
        // The idle close image is the one of its set.
        const std::string& normal = secondCloseSet ? m_skin.btnCloseNormal2 : m_skin.btnCloseNormal;
        const QImage expected(QString::fromStdString(normal));
        // Guards the image comparison: two null images would compare equal and let a wrong close
        // image pass.
        QVERIFY(!expected.isNull());
        QCOMPARE(window.CloseButton()->Image(kStateNormal), expected);
    }

    // The window is never shown; the sizes and places are checked as the constructor leaves them.
    void pagesSitAtTheirPlaces() {
        CApplicationDlg window;
        QCOMPARE(window.size(), QSize(817, 540));
        QCOMPARE(window.Page(PageId(160))->geometry(), QRect(247, 126, 324, 288));
        QCOMPARE(window.Page(PageId(161))->geometry(), QRect(0, 48, 817, 492));
        QCOMPARE(window.Page(PageId(162))->geometry(), QRect(200, 142, 420, 324));
        QCOMPARE(window.Page(PageId(163))->geometry(), QRect(198, 57, 420, 426));
        QCOMPARE(window.MinimiseButton()->geometry(), QRect(763, 16, 16, 16));
        QCOMPARE(window.CloseButton()->geometry(), QRect(784, 16, 16, 16));
        QCOMPARE(window.CloseButton()->toolTip(), QStringLiteral("Close"));
        QCOMPARE(window.MinimiseButton()->toolTip(), QStringLiteral("Min"));
    }

    // The answer column follows the asserts below: 1 accepts the note and ends the window, 2 keeps
    // it open. The close button and the tray command ask with different titles and messages.
    void exitConfirmations_data() {
        QTest::addColumn<bool>("fromTray");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString a = QStringLiteral("Are you sure you want to exit Lumicord?");
        const QString b = QStringLiteral("Are you sure close program?");
        QTest::newRow("A OK") << false << 1 << "Confirm Exit" << a;
        QTest::newRow("A Cancel") << false << 2 << "Confirm Exit" << a;
        QTest::newRow("B OK") << true << 1 << "Note" << b;
        QTest::newRow("B Cancel") << true << 2 << "Note" << b;
    }
    void exitConfirmations() {
        QFETCH(bool, fromTray);
        QFETCH(int, answer);
        QFETCH(QString, title);
        QFETCH(QString, message);
        CApplicationDlg window;
        window.ShowPage(PageId::Devices);
        window.show();
        // Queued before the trigger, because the note is already recorded as LastShown when the
        // click or command returns.
        CNoteDlg::setNextAnswer(answer);
        if (fromTray)
            window.OnCommand(kCommandExit);
        else
            QTest::mouseClick(window.CloseButton(), Qt::LeftButton);
        QCOMPARE(CNoteDlg::LastShown().title, title);
        QCOMPARE(CNoteDlg::LastShown().message, message);
        QVERIFY(CNoteDlg::LastShown().showCancel);
        QCOMPARE(window.isVisible(), answer != 1);
        // On OK the dialog finishes as Accepted; on Cancel it never finishes, so result() is still
        // 0.
        QCOMPARE(window.result(), answer == 1 ? int(QDialog::Accepted) : 0);
    }

    void escapeAndEnterKeepTheWindowOpen() {
        CApplicationDlg window;
        bool open = false;
        // Fires inside the modal loop started by exec(). Each key goes both to the page and to the
        // window, for all four pages. open records visibility before the confirmed exit ends the
        // loop.
        QTimer::singleShot(0, &window, [&] {
            for (int id : {160, 161, 162, 163}) {
                window.ShowPage(PageId(id));
                for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
                    QTest::keyClick(window.Page(PageId(id)), Qt::Key(key));
                    QTest::keyClick(&window, Qt::Key(key));
                }
            }
            open = window.isVisible();
            CNoteDlg::setNextAnswer(1);
            window.ConfirmExitFromCloseButton();
        });
        // exec() returns Accepted only through the confirmed exit queued in the lambda.
        QCOMPARE(window.exec(), int(QDialog::Accepted));
        QVERIFY(open);
    }

    void trayMenuHoldsItsTwoCommands() {
        CApplicationDlg window;
        // Each action carries its command in data(), alongside its text.
        const auto menu = window.LoadTrayMenu();
        const auto actions = menu->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QStringLiteral("Show Utility"));
        QCOMPARE(actions[0]->data().toInt(), kCommandShowUtility);
        QCOMPARE(actions[1]->text(), QStringLiteral("Exit"));
        QCOMPARE(actions[1]->data().toInt(), kCommandExit);
    }

    // The about box as each language shows it: the recorded texts in English, every line
    // translated in Chinese.
    void aboutBoxSpeaksTheLanguage() {
        // A guard whose destructor puts the tables back to 1033 from a folder that does not exist.
        // It also runs when a failing QCOMPARE returns early, so later tests never inherit the
        // tables of the Chinese pass.
        struct English {
            ~English() { CurrentLanguageTables().Initialise("/nonexistent/", 1033); }
        } restore;
        // Read from ProgramVersion so that the expected "%1" text follows the built version.
        const QString version = QString::fromUtf8(ProgramVersion());
        for (const bool chinese : {false, true}) {
            if (chinese)
                CurrentLanguageTables().Initialise(std::string(LUMICORD_RESOURCES_DIR) + "/", 2052);
            // Built anew in each pass, after the tables are switched, so each pass checks the
            // texts the dialog is built with.
            CAboutDlg about;
            const auto text = [&](int id) {
                return about.ControlAs<CTStaticGdiplus>(id)->DrawnText();
            };
            QCOMPARE(about.windowTitle(), chinese ? QStringLiteral("关于 Lumicord")
                                                  : QStringLiteral("about Application"));
            QCOMPARE(text(1100), (chinese ? QStringLiteral("Lumicord %1 版")
                                          : QStringLiteral("Application，%1 版"))
                                     .arg(version));
            QCOMPARE(text(1101), chinese ? QStringLiteral("版权所有 (C) 2026")
                                         : QStringLiteral("Copyright (C) 2026"));
        }
    }

    void minimiseWithoutANotificationAreaKeepsTheWindowReachable() {
        // The test depends on the offscreen platform having no tray; elsewhere it fails here
        // rather than testing the wrong path.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable()); // the offscreen desktop has none
        CApplicationDlg window;
        window.ShowPage(PageId::Devices); // the page that shows the minimise button
        window.show();
        // Waits until the window is exposed, so the click and the minimised state act on a real
        // platform window.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.MinimiseButton()->isVisible());
        QTest::mouseClick(window.MinimiseButton(), Qt::LeftButton);
        QVERIFY(window.isMinimized());
        // Without a tray, minimising must leave the window visible (minimised), since nothing
        // could bring back a hidden window.
        QVERIFY(window.isVisible());
    }

    void doubleClickOnTheTrayShowsTheHiddenWindowWithItsPage() {
        CApplicationDlg window;
        window.show();
        window.ShowPage(PageId::Devices);
        window.hide();
        // Called directly because no real tray icon exists offscreen; the page shown before hiding
        // must still be the visible one.
        window.OnTrayActivated(QSystemTrayIcon::DoubleClick);
        QVERIFY(window.isVisible());
        QVERIFY(window.Page(PageId::Devices)->isVisible());
    }
};

QTEST_MAIN(ApplicationDlgTest)
#include "ApplicationDlgTest.moc"
