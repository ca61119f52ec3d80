// The anti-theft page and its template dialogs on the offscreen platform: the layout for each
// switch state, the checks as the user meets them, Apply's hand-over and jobs, Cancel, and
// saving, loading and deleting templates.
#include <QtTest>

#include <memory>

#include "TempFolder.h"
#include "TestSkin.h"
#include "base/LanguageTables.h"
#include "link/BatchTarget.h"
#include "ui/pages/CAntiTheftProtectionDlg.h"
#include "ui/pages/CApplicationDlg.h"
#include "ui/pages/CLoadTemplateDlg.h"
#include "ui/pages/CSaveTemplateDlg.h"
#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CCustomComboBox.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTEditGdiplus.h"

using namespace lumicord;
using F = AntiTheftField;

namespace {

// Stands in for the batch target: each call appends one line of text to the test's list, so
// Apply's sequence can be compared as strings, and every call reports success.
class RecordingTarget : public CBatchTarget {
public:
    // Keeps a reference to the list, which is a member of the test object.
    explicit RecordingTarget(QStringList& calls) : m_calls(calls) {}
    bool ResetStatuses() override {
        m_calls << QStringLiteral("reset");
        return true;
    }
    bool SetLogoStatus(const std::string& mac, int code) override {
        m_calls << QStringLiteral("logo status %1 %2").arg(QString::fromStdString(mac)).arg(code);
        return true;
    }
    bool SetParaStatus(const std::string& mac, int code) override {
        m_calls << QStringLiteral("para status %1 %2").arg(QString::fromStdString(mac)).arg(code);
        return true;
    }
    bool SetAntiTheftStatus(const std::string& mac, int code) override {
        m_calls << QStringLiteral("status %1 %2").arg(QString::fromStdString(mac)).arg(code);
        return true;
    }
    // Records destination MAC, job kind and command text, e.g. "job 02:00:00:00:00:03 4" followed
    // by the JSON.
    bool StartJob(const TransmitJob& job) override {
        m_calls << QStringLiteral("job %1 %2 %3")
                       .arg(QString::fromStdString(MacText(job.dst_mac)))
                       .arg(job.kind)
                       .arg(QString::fromUtf8(job.command_text));
        return true;
    }
    // A fixed adapter address, 02:00:00:00:00:10.
    MacAddress AdapterMac() const override { return {2, 0, 0, 0, 0, 0x10}; }

private:
    QStringList& m_calls;
};

} // namespace

// Drives the anti-theft page inside an application window: init builds a fresh folder, window and
// page for each test function, and cleanup resets the window before the folder.
class AntiTheftPageTest : public QObject {
    Q_OBJECT
    CSkinPaths m_skin = test::CommittedSkinPaths();
    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<CApplicationDlg> m_window;
    // Built with the window as its last argument; the test never deletes it.
    CAntiTheftProtectionDlg* m_page = nullptr;
    // Filled by RecordingTarget and cleared in init, so each test function starts with no calls.
    QStringList m_calls;

    CTEditGdiplus* Edit(F field) const { return m_page->Field(field); }
    // Focus, select all, then type, so the keys replace the field's current text.
    void Type(F field, const QString& text) {
        Edit(field)->setFocus();
        Edit(field)->selectAll();
        QTest::keyClicks(Edit(field), text);
    }
    QRect Rect(int id) const { return m_page->Control(id)->geometry(); }
    // Runs `act` on the modal dialog the page opens from `button`.
    template <class Dialog, class Act> void WithDialog(int button, Act act) {
        // Stays false if the timer never ran while the dialog was up, and the check after the
        // click then fails.
        bool seen = false;
        // A zero-delay timer runs inside the modal dialog's event loop, which the click enters;
        // the page must be hidden while the dialog is shown.
        QTimer::singleShot(0, m_page, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            QVERIFY(!m_page->isVisible());
            seen = true;
            act(*dialog);
        });
        QTest::mouseClick(m_page->Button(button), Qt::LeftButton);
        QVERIFY(seen);
        // Once the dialog closes, the page must be shown again.
        QVERIFY(m_page->isVisible());
    }

private slots:
    // Applies the skin once for the whole run.
    void initTestCase() { SetApplicationLook(nullptr, &m_skin); }

    void init() {
        m_folder = std::make_unique<TempFolder>();
        m_calls.clear();
        m_window = std::make_unique<CApplicationDlg>();
        m_page = new CAntiTheftProtectionDlg(std::make_unique<RecordingTarget>(m_calls),
                                             m_folder->Path(), m_window.get());
        // Points the page at an empty template file in the temporary folder, so saving and loading
        // use only that file.
        m_page->m_templatePath = m_folder->Write("IniTemplate/Config.ini", "");
        // The window connects the pages it makes; this one is the test's own.
        connect(m_page, &CAntiTheftProtectionDlg::pageRequested, m_window.get(),
                &CApplicationDlg::ShowPage);
        m_window->show();
        m_page->show();
        m_page->raise();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Lays the page out for its starting switch state before any geometry is checked.
        m_page->RelayoutForSwitch();
    }
    void cleanup() {
        m_window.reset();
        m_folder.reset();
    }

    // Starts with protection on, turns it off and back on, and checks which rows hide, where the
    // labels, line and buttons move, the switch image, the focus, and that typed text survives.
    void layoutFollowsTheSwitch() {
        QCOMPARE(m_page->geometry(), QRect(198, 57, 420, 426));
        QCOMPARE(Edit(F::ConfirmLockCode)->geometry(), QRect(163, 124, 180, 24));
        QCOMPARE(Edit(F::ConfirmLockCode)->objectName(), QStringLiteral("1010"));
        QVERIFY(m_page->SwitchOn());
        QCOMPARE(QApplication::focusWidget(), Edit(F::LockCode));
        // Controls shown only while the switch is on, the confirm field 1010 among them.
        const int rows[] = {1217, 1218, 1010, 1222, 1223, 1228, 1224, 1229, 1225, 1230};
        const std::pair<int, QRect> on[] = {
            {1220, {27, 224, 124, 18}}, {1213, {163, 226, 28, 16}}, {1013, {0, 370, 420, 1}},
            {1211, {252, 386, 71, 27}}, {1212, {332, 386, 67, 27}},
        };
        const std::pair<int, QRect> off[] = {
            {1220, {27, 199, 124, 18}}, {1213, {163, 201, 28, 16}}, {1013, {0, 226, 420, 1}},
            {1211, {252, 242, 71, 27}}, {1212, {332, 242, 67, 27}},
        };
        // Typed before switching, so AC Name is checked to keep its text across both relayouts.
        Type(F::AcName, QStringLiteral("kept"));
        QTest::mouseClick(m_page->Button(1213), Qt::LeftButton);
        QVERIFY(!m_page->SwitchOn());
        // Off shrinks the page from 426 to 278 high around the same centre: 57 + 426 / 2 = 270 =
        // 131 + 278 / 2.
        QCOMPARE(m_page->geometry(), QRect(198, 131, 420, 278));
        for (int id : rows)
            QVERIFY2(m_page->Control(id)->isHidden(), qPrintable(QString::number(id)));
        // Labels may have grown to the left for the stand-in font; their right ends stay.
        for (const auto& [id, rect] : off)
            QCOMPARE(Rect(id).bottomRight(), rect.bottomRight());
        // Control 1219 takes the confirm field's old place at y 124; with protection on it sits 30
        // pixels lower, at 154.
        QCOMPARE(Rect(1219).topLeft(), QPoint(163, 124)); // where the confirm field was
        QCOMPARE(QApplication::focusWidget(), Edit(F::LockCode));
        QCOMPARE(m_page->Button(1213)->Image(kStateNormal),
                 QImage(QString::fromStdString(m_skin.btnSwitchOff)));

        QTest::mouseClick(m_page->Button(1213), Qt::LeftButton);
        QCOMPARE(m_page->geometry(), QRect(198, 57, 420, 426));
        for (int id : rows)
            QVERIFY(!m_page->Control(id)->isHidden());
        for (const auto& [id, rect] : on)
            QCOMPARE(Rect(id).bottomRight(), rect.bottomRight());
        QCOMPARE(Rect(1219).topLeft(), QPoint(163, 154));
        QCOMPARE(m_page->Button(1213)->Image(kStateNormal),
                 QImage(QString::fromStdString(m_skin.btnSwitchOn)));
        QCOMPARE(Edit(F::AcName)->text(), QStringLiteral("kept"));
        // 32 characters for the lock code; 15 for a DNS field, the length of 255.255.255.255.
        QCOMPARE(Edit(F::LockCode)->maxLength(), 32);
        QCOMPARE(Edit(F::PrimaryDns)->maxLength(), 15);
    }

    // Each row gives the lock code, the confirmation, the expected note and the control that must
    // take the focus: 1226 for a backslash, 1010 when the two differ only in letter case, 1228
    // when AC Name is left empty.
    void refusedFieldsShowTheirNoteAndTakeTheFocus_data() {
        QTest::addColumn<QString>("lockCode");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("primaryDns");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("backslash")
            << "a\\b"
            << ""
            << ""
            << "The input Lock Code cannot contain the characters \" or \\ " << 1226;
        QTest::newRow("letter case") << "Code"
                                     << "code"
                                     << ""
                                     << "The input information of the two is inconsistent!" << 1010;
        QTest::newRow("AC name") << "Code"
                                 << "Code"
                                 << ""
                                 << "Please input the AC Name information!" << 1228;
    }
    void refusedFieldsShowTheirNoteAndTakeTheFocus() {
        QFETCH(QString, lockCode);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(int, focus);
        // A device is selected so the refusal comes from the field checks; m_calls must stay empty
        // because a refused Apply sends nothing.
        m_page->SetSelectedDevices({"02:00:00:00:00:01"});
        Type(F::LockCode, lockCode);
        Type(F::ConfirmLockCode, confirm);
        // The answer is set before Apply, so the note does not wait for a click.
        CNoteDlg::setNextAnswer(kNoteOk);
        QTest::mouseClick(m_page->Button(1212), Qt::LeftButton);
        QCOMPARE(CNoteDlg::LastShown().title, QStringLiteral("Note"));
        QCOMPARE(CNoteDlg::LastShown().message, message);
        QVERIFY(!CNoteDlg::LastShown().showCancel);
        QCOMPARE(QApplication::focusWidget(), m_page->Control(focus));
        QVERIFY(m_calls.isEmpty());
    }

    void dnsFieldsLeftAloneShowTheirHintAndPass() {
        QCOMPARE(Edit(F::PrimaryDns)->text(), QStringLiteral("e.g. 8.8.8.8"));
        QVERIFY(Edit(F::SecondaryDns)->HintShowing());
        Type(F::LockCode, QStringLiteral("Code"));
        Type(F::ConfirmLockCode, QStringLiteral("Code"));
        Type(F::AcName, QStringLiteral("AC"));
        Type(F::PrimaryDns, QStringLiteral("8.8.8"));
        CNoteDlg::setNextAnswer(kNoteOk);
        QTest::mouseClick(m_page->Button(1212), Qt::LeftButton);
        QCOMPARE(CNoteDlg::LastShown().message, QStringLiteral("The Primary DNS is invalid!"));
        QCOMPARE(QApplication::focusWidget(), Edit(F::PrimaryDns));

        Edit(F::PrimaryDns)->clear();
        Edit(F::LockCode)->setFocus(); // leaving the empty field shows its hint again
        QCOMPARE(Edit(F::PrimaryDns)->text(), QStringLiteral("e.g. 8.8.8.8"));
        // Cancel at the confirmation shows that every check passed, yet nothing reaches the
        // target.
        CNoteDlg::setNextAnswer(kNoteCancel); // the confirmation: nothing is sent
        QTest::mouseClick(m_page->Button(1212), Qt::LeftButton);
        QCOMPARE(CNoteDlg::LastShown().message,
                 QStringLiteral("Are you sure you want to apply configuration?"));
        QVERIFY(CNoteDlg::LastShown().showCancel);
        QVERIFY(m_calls.isEmpty());
        QCOMPARE(Edit(F::AcName)->text(), QStringLiteral("AC"));
    }

    // Three devices selected out of order are sent in that order: one reset, then for each device
    // status 1 followed by a kind 4 job carrying the JSON. Enable is 0 because the switch was
    // turned off, and each DNS not given goes as 0.0.0.0.
    void applyHandsTheBatchToTheDevicesPage() {
        // The pages whose batch start reached the devices page, through a queued connection
        // as the main window makes it.
        std::vector<QObject*> started;
        connect(
            m_page, &CAntiTheftProtectionDlg::batchStarted, m_window->Page(PageId::Devices),
            [&] { started.push_back(m_page); }, Qt::QueuedConnection);
        m_page->SetSelectedDevices({"02:00:00:00:00:03", "02:00:00:00:00:01", "02:00:00:00:00:02"});
        // SetRealText sets text without typing; the accented letter checks that the command text
        // is UTF-8.
        Edit(F::LockCode)->SetRealText(QStringLiteral("K\u00e9y"));
        QTest::mouseClick(m_page->Button(1213), Qt::LeftButton); // protection off
        CNoteDlg::setNextAnswer(kNoteOk);
        QTest::mouseClick(m_page->Button(1212), Qt::LeftButton);
        const QString command =
            QStringLiteral(R"({"Lockcode":"K)"
                           "\u00e9"
                           R"(y","Enable":"0","ACName":"","DNS1":"0.0.0.0","DNS2":"0.0.0.0"})");
        QCOMPARE(m_calls,
                 QStringList({"reset", "status 02:00:00:00:00:03 1",
                              "job 02:00:00:00:00:03 4 " + command, "status 02:00:00:00:00:01 1",
                              "job 02:00:00:00:00:01 4 " + command, "status 02:00:00:00:00:02 1",
                              "job 02:00:00:00:00:02 4 " + command}));
        QVERIFY(m_window->Page(PageId::Devices)->isVisible());
        // The queued signal arrives only once the event loop runs, so QTRY_COMPARE waits; exactly
        // one batch start is expected.
        QTRY_COMPARE(started.size(), std::size_t(1));
        QCOMPARE(started[0], m_page);
    }

    // Under Chinese the DNS hint is shown in Chinese; a field showing it, or emptied, is still
    // "not given": sent as 0.0.0.0 and saved in the template file as it always was.
    void chineseDnsHintStillMeansNotGiven() {
        // Restores the English tables when the test ends, even after a failed check returns early.
        struct English {
            ~English() { CurrentLanguageTables().Initialise("/nonexistent/", 1033); }
        } restore;
        CurrentLanguageTables().Initialise(std::string(LUMICORD_RESOURCES_DIR) + "/", 2052);
        // A separate page built after the language switch, so it picks up the Chinese hint.
        CAntiTheftProtectionDlg page(std::make_unique<RecordingTarget>(m_calls), m_folder->Path(),
                                     m_window.get());
        auto* primary = page.Field(F::PrimaryDns);
        auto* secondary = page.Field(F::SecondaryDns);
        QVERIFY(primary->HintShowing());
        QCOMPARE(primary->text(), QStringLiteral("例如 8.8.8.8"));
        page.show();
        page.Field(F::LockCode)->SetRealText(QStringLiteral("Code"));
        page.Field(F::ConfirmLockCode)->SetRealText(QStringLiteral("Code"));
        page.Field(F::AcName)->SetRealText(QStringLiteral("AC"));
        // Focus removes the hint from the secondary field, leaving it empty but in use.
        secondary->setFocus(); // emptied and still in use: no hint, no text
        QVERIFY(!secondary->HintShowing() && secondary->text().isEmpty());
        // Fields() reports both the hinted field and the emptied one as kDnsHint, the not-given
        // value.
        QCOMPARE(page.Fields().primaryDns, std::u16string(kDnsHint));
        QCOMPARE(page.Fields().secondaryDns, std::u16string(kDnsHint));

        page.SetSelectedDevices({"02:00:00:00:00:01"});
        CNoteDlg::setNextAnswer(kNoteOk);
        // Called directly; the job is the third recorded call (index 2), after reset and status.
        page.OnApply();
        QCOMPARE(m_calls.value(2), QStringLiteral("job 02:00:00:00:00:01 4 ") +
                                       R"({"Lockcode":"Code","Enable":"1","ACName":"AC",)" +
                                       R"("DNS1":"0.0.0.0","DNS2":"0.0.0.0"})");

        // A template with no DNS loads back as the Chinese hint.
        page.SetFields({u"", u"", u"AC", kDnsHint, u"9.9.9.9", true});
        QVERIFY(primary->HintShowing());
        QCOMPARE(primary->text(), QStringLiteral("例如 8.8.8.8"));
        QCOMPARE(secondary->text(), QStringLiteral("9.9.9.9"));
    }

    // Cancel (1211) shows the devices page; after clicking 1210, the typed text is still there and
    // nothing was sent.
    void cancelKeepsTheFields() {
        Type(F::LockCode, QStringLiteral("typed"));
        Type(F::AcName, QStringLiteral("ac"));
        QTest::mouseClick(m_page->Button(1211), Qt::LeftButton);
        QVERIFY(m_window->Page(PageId::Devices)->isVisible());
        QTest::mouseClick(m_page->Button(1210), Qt::LeftButton);
        QCOMPARE(Edit(F::LockCode)->text(), QStringLiteral("typed"));
        QCOMPARE(Edit(F::AcName)->text(), QStringLiteral("ac"));
        QVERIFY(m_calls.isEmpty());
    }

    // The first save under "Office" succeeds with kTemplateOk; the second is refused with a note,
    // its name field cleared and its result left 0.
    void savingTwiceUnderOneNameIsRefused() {
        Type(F::LockCode, QStringLiteral("secret"));
        Type(F::AcName, QStringLiteral("AC 1"));
        for (int attempt = 0; attempt < 2; ++attempt) {
            CSaveTemplateDlg dialog(*m_page);
            dialog.NameEdit()->SetRealText(QStringLiteral("Office"));
            if (attempt == 1)
                CNoteDlg::setNextAnswer(kNoteOk);
            dialog.OnSave();
            QCOMPARE(dialog.result(), attempt == 0 ? kTemplateOk : 0);
            if (attempt == 1) {
                QCOMPARE(CNoteDlg::LastShown().message,
                         QStringLiteral("The name Office has already exists.Please re-enter!"));
                QCOMPARE(dialog.NameEdit()->text(), QString());
            }
        }
        QFile file(QString::fromStdString(m_page->m_templatePath));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // No lock code is written, and the untouched DNS fields are saved as the hint text; lines
        // end in CRLF, with a blank line after the section.
        QCOMPARE(file.readAll(), QByteArray("[Office]\r\nACName=AC 1\r\nPrimaryDns=e.g. 8.8.8.8\r\n"
                                            "SecondaryDns=e.g. 8.8.8.8\r\nSwitchOn=1\r\n\r\n"));

        CSaveTemplateDlg unnamed(*m_page);
        CNoteDlg::setNextAnswer(kNoteOk);
        unnamed.OnSave();
        QCOMPARE(CNoteDlg::LastShown().message, QStringLiteral("Please enter the Template Name!"));

        // A path inside a folder that does not exist makes saving fail, and the note shows that
        // path.
        m_page->m_templatePath = m_folder->Path() + "missing/Config.ini";
        CSaveTemplateDlg noFile(*m_page);
        noFile.NameEdit()->SetRealText(QStringLiteral("New"));
        CNoteDlg::setNextAnswer(kNoteOk);
        noFile.OnSave();
        QCOMPARE(CNoteDlg::LastShown().message,
                 QString::fromStdString("Cannot open file: " + m_page->m_templatePath));
        QCOMPARE(noFile.result(), 0);
    }

    // Saves with the switch off, turns it on and types, then loads the template: the switch goes
    // off, the page is 278 high again, the fields are emptied and the template name is remembered.
    void aSwitchOffTemplateLoadsBackOffThroughThePage() {
        QTest::mouseClick(m_page->Button(1213), Qt::LeftButton);
        // Button 1231 on the page opens the save dialog, and 1231 inside the dialog saves.
        WithDialog<CSaveTemplateDlg>(1231, [](CSaveTemplateDlg& dialog) {
            dialog.NameEdit()->SetRealText(QStringLiteral("Lab"));
            QTest::mouseClick(dialog.Button(1231), Qt::LeftButton);
        });
        QTest::mouseClick(m_page->Button(1213), Qt::LeftButton); // on again
        Type(F::LockCode, QStringLiteral("code"));
        Type(F::ConfirmLockCode, QStringLiteral("code"));
        Type(F::AcName, QStringLiteral("AC"));
        WithDialog<CLoadTemplateDlg>(1188, [](CLoadTemplateDlg& dialog) {
            QCOMPARE(dialog.List()->count(), 1);
            dialog.List()->SetCurSel(0);
            QTest::mouseClick(dialog.Button(1188), Qt::LeftButton);
        });
        QVERIFY(!m_page->SwitchOn());
        QCOMPARE(m_page->height(), 278); // laid out again for the switch
        QCOMPARE(Edit(F::LockCode)->text(), QString());
        QCOMPARE(Edit(F::ConfirmLockCode)->text(), QString());
        QCOMPARE(Edit(F::AcName)->text(), QString());
        QCOMPARE(m_page->m_templateName, QStringLiteral("Lab"));

        // The next load selects the template loaded last.
        CLoadTemplateDlg again(*m_page);
        QCOMPARE(again.List()->GetCurSel(), 0);
    }

    void deletingTheLastTemplateHidesTheDeleteButton() {
        // Two templates, with A's comment line directly above its section and a file comment above
        // that.
        m_folder->Write("IniTemplate/Config.ini",
                        "; mine\r\n\r\n; about A\r\n[A]\r\nSwitchOn=1\r\n\r\n[B]\r\n");
        CLoadTemplateDlg dialog(*m_page);
        dialog.show();
        // The delete button (1212) stays hidden until a template is selected; QTRY waits for it to
        // appear.
        QVERIFY(dialog.Button(1212)->isHidden());
        dialog.List()->SetCurSel(1);
        QTRY_VERIFY(!dialog.Button(1212)->isHidden());
        CNoteDlg::setNextAnswer(kNoteCancel); // asked first: Cancel keeps the template
        dialog.OnDelete();
        QCOMPARE(CNoteDlg::LastShown().message,
                 QStringLiteral("Are you sure you want to delete the template?"));
        QVERIFY(CNoteDlg::LastShown().showCancel);
        QCOMPARE(dialog.List()->count(), 2);
        CNoteDlg::setNextAnswer(kNoteOk);
        // Deletes the selected B; A is left and becomes selected, so the next delete removes A.
        dialog.OnDelete();
        QCOMPARE(dialog.List()->count(), 1);
        QCOMPARE(dialog.List()->GetCurSel(), 0);
        CNoteDlg::setNextAnswer(kNoteOk);
        dialog.OnDelete();
        QCOMPARE(dialog.List()->count(), 0);
        QTRY_VERIFY(dialog.Button(1212)->isHidden());
        QFile file(QString::fromStdString(m_page->m_templatePath));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("; mine\r\n\r\n")); // A's own comment went with it
    }

    // OnLoad with no row chosen keeps the dialog open and leaves the switch, every field and the
    // remembered template name unchanged.
    void loadingWithNothingChosenChangesNothing() {
        m_folder->Write("IniTemplate/Config.ini", "[A]\r\nSwitchOn=0\r\nACName=x\r\n");
        m_page->m_templateName = QStringLiteral("kept");
        Type(F::LockCode, QStringLiteral("code"));
        Type(F::ConfirmLockCode, QStringLiteral("code"));
        Type(F::AcName, QStringLiteral("typed"));
        Type(F::PrimaryDns, QStringLiteral("1.1.1.1"));
        const AntiTheftFields before = m_page->Fields();
        CLoadTemplateDlg dialog(*m_page);
        QCOMPARE(dialog.List()->GetCurSel(), -1);
        dialog.OnLoad();
        QCOMPARE(dialog.result(), 0); // still open, waiting for a choice
        const AntiTheftFields after = m_page->Fields();
        QVERIFY(m_page->SwitchOn());
        QVERIFY(after.lockCode == before.lockCode &&
                after.confirmLockCode == before.confirmLockCode);
        QVERIFY(after.acName == before.acName && after.primaryDns == before.primaryDns);
        QVERIFY(after.secondaryDns == before.secondaryDns);
        QCOMPARE(m_page->m_templateName, QStringLiteral("kept"));
    }

    // A template saved with an empty DNS value (written by hand, or by another copy) loads as
    // the field's hint, so the optional field passes the checks as one left alone does.
    void aDnsValueLoadedEmptyShowsTheHintAndPasses() {
        m_folder->Write(
            "IniTemplate/Config.ini",
            "[A]\r\nACName=AC\r\nPrimaryDns=8.8.4.4\r\nSecondaryDns=\r\nSwitchOn=1\r\n");
        WithDialog<CLoadTemplateDlg>(1188, [](CLoadTemplateDlg& dialog) {
            dialog.List()->SetCurSel(0);
            QTest::mouseClick(dialog.Button(1188), Qt::LeftButton);
        });
        QVERIFY(Edit(F::SecondaryDns)->HintShowing());
        QCOMPARE(Edit(F::SecondaryDns)->text(), QStringLiteral("e.g. 8.8.8.8"));
        QCOMPARE(Edit(F::PrimaryDns)->text(), QStringLiteral("8.8.4.4"));
        QVERIFY(!Edit(F::PrimaryDns)->HintShowing());
        m_page->SetSelectedDevices({"02:00:00:00:00:01"});
        Type(F::LockCode, QStringLiteral("code"));
        Type(F::ConfirmLockCode, QStringLiteral("code"));
        // Reaching the confirmation shows the loaded fields pass the checks; Cancel keeps anything
        // from being sent.
        CNoteDlg::setNextAnswer(kNoteCancel);
        QTest::mouseClick(m_page->Button(1212), Qt::LeftButton);
        QCOMPARE(CNoteDlg::LastShown().message,
                 QStringLiteral("Are you sure you want to apply configuration?"));
        QVERIFY(m_calls.isEmpty());
    }
};

// Creates the application object and runs each private slot as a test function, with init and
// cleanup around each.
QTEST_MAIN(AntiTheftPageTest)
#include "AntiTheftPageTest.moc"
