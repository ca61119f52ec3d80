// The device customization page in the main window on the offscreen platform, driven through
// the seams of the file dialog, the note box and the spreadsheet opener: the layout for each
// pair of names, the logo and configuration choices, the menus, Modify configuration with the
// page disabled while the sheet is open, and Apply with its checks and its jobs.
#include <QMenu>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "ModalAction.h"
#include "RecordingTarget.h"
#include "TempFolder.h"
#include "TestSkin.h"
#include "base/LanguageTables.h"
#include "content/XlsBook.h"
#include "link/AcTransmitManage.h"
#include "records/CSqlManagement.h"
#include "records/ResultLog.h"
#include "ui/pages/CApplicationDlg.h"
#include "ui/pages/CAvatarCropDlg.h"
#include "ui/pages/CDeviceCustomizationDlg.h"
#include "ui/pages/CustomizationLayout.h"
#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTStaticGdiplus.h"
#include "ui/toolkit/FileDialogs.h"

using namespace lumicord;
using lumicord::testing::CModalAction;

namespace {
// How long a test waits for the page to catch up: generous, as the suite runs in parallel under
// the sanitizers.
constexpr int kPatience = 20000;
} // namespace

namespace {

const QString kLoadFailed = QStringLiteral("Image loading failed!Please confirm that the file "
                                           "format is correct (supports PNG / JPG / BMP).");

std::string ContentData(const char* name) {
    return std::string(LUMICORD_CONTENT_DATA) + "/" + name;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Closes every modal dialog that stays open for half a second while it watches (the page's own
// notes are answered through the seam, and a dialog the test expects is handled by its
// CModalAction well before, so any dialog here is one the test did not expect) and keeps its
// class, so a fault shows as a failed comparison instead of a test that waits forever.
class ModalWatch : public QObject {
public:
    ModalWatch() {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog != m_open) {
                m_open = dialog;
                m_since.start();
                return;
            }
            if (dialog == nullptr || m_since.elapsed() < 500)
                return;
            seen << QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
            m_open = nullptr;
        });
        m_timer.start(20);
    }
    QStringList seen;

private:
    QTimer m_timer;
    QDialog* m_open = nullptr;
    QElapsedTimer m_since;
};

// Hands the page's batch calls on to a recorder the test keeps (the page owns its target).
class ForwardingTarget : public CBatchTarget {
public:
    explicit ForwardingTarget(RecordingTarget& recorder) : m_recorder(recorder) {}
    bool ResetStatuses() override { return m_recorder.ResetStatuses(); }
    bool SetLogoStatus(const std::string& mac, int code) override {
        return m_recorder.SetLogoStatus(mac, code);
    }
    bool SetParaStatus(const std::string& mac, int code) override {
        return m_recorder.SetParaStatus(mac, code);
    }
    bool SetAntiTheftStatus(const std::string& mac, int code) override {
        return m_recorder.SetAntiTheftStatus(mac, code);
    }
    bool StartJob(const TransmitJob& job) override { return m_recorder.StartJob(job); }
    MacAddress AdapterMac() const override { return m_recorder.AdapterMac(); }

private:
    RecordingTarget& m_recorder;
};

// Writes `text` into the sheet's cell under header `column` for the device at `row` (1-based).
void WriteSheetCell(const std::string& sheet, const std::u16string& column, std::uint32_t row,
                    const std::u16string& text) {
    XlsBook book;
    if (!book.Load(sheet))
        return;
    XlsSheet* first = book.GetSheet(0);
    for (std::uint32_t c = 0; c < 64; ++c)
        if (first->ReadStr(0, c).value_or(u"") == column)
            first->WriteStr(row, c, text);
    book.Save(sheet);
}

// A spreadsheet opener for the worker thread: counts its calls, runs `edit` on the sheet and,
// when held, waits until released (like a user who keeps the spreadsheet open).
class TestOpener {
public:
    SheetOpener Function() {
        return [this](const std::string& path, std::string& note) {
            std::unique_lock lock(m_mutex);
            ++m_calls;
            m_lastPath = path;
            m_cv.wait(lock, [this] { return !m_held; });
            if (m_edit)
                m_edit(path);
            if (!m_opens)
                note = "Open excel fail!";
            return m_opens;
        };
    }
    void Hold() {
        const std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void Release() {
        {
            const std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_cv.notify_all();
    }
    void Fail() { m_opens = false; }
    void OnEdit(std::function<void(const std::string&)> edit) { m_edit = std::move(edit); }
    int Calls() {
        const std::lock_guard lock(m_mutex);
        return m_calls;
    }
    std::string LastPath() {
        const std::lock_guard lock(m_mutex);
        return m_lastPath;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_held = false;
    bool m_opens = true;
    int m_calls = 0;
    std::string m_lastPath;
    std::function<void(const std::string&)> m_edit;
};

} // namespace

class CustomizationPageTest : public QObject {
    Q_OBJECT
    CSkinPaths m_skin = test::CommittedSkinPaths();
    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<CSqlManagement> m_store;
    std::unique_ptr<CResultLog> m_log;
    std::unique_ptr<AcTransmitManage> m_manager;
    std::unique_ptr<CApplicationDlg> m_window;
    CDeviceCustomizationDlg* m_page = nullptr;
    std::unique_ptr<TestOpener> m_opener;
    RecordingTarget m_target;
    const std::vector<std::string> m_macs = {"02:00:00:00:00:01", "02:00:00:00:00:02"};

    std::string Folder() const { return m_folder->Path(); }
    std::string ProgramDirectory() const { return m_folder->Path() + "program/"; }
    std::string WriteImage(const std::string& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const std::string path = Folder() + name;
        image.save(QString::fromStdString(path));
        return path;
    }
    std::string CopyData(const char* name, const std::string& as) {
        return m_folder->Write(as, ReadAll(ContentData(name)));
    }
    void ChooseLogo(const std::string& path) {
        CFileDialog::setNextFileName(QString::fromStdString(path));
        QTest::mouseClick(m_page->Button(kChooseLogo), Qt::LeftButton);
    }
    void ChooseConfig(const std::string& path) {
        CFileDialog::setNextFileName(QString::fromStdString(path));
        QTest::mouseClick(m_page->Button(kChooseConfig), Qt::LeftButton);
    }
    // Modify configuration, confirmed, up to the opener's return.
    void Modify() {
        const int calls = m_opener->Calls();
        CNoteDlg::setNextAnswer(kNoteOk);
        QTest::mouseClick(m_page->Button(kConfigName), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_opener->Calls(), calls + 1, kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->isEnabled(), kPatience);
    }
    QRect Rect(int id) const { return m_page->Control(id)->geometry(); }
    // Apply with every confirmation answered OK.
    void Apply() {
        CNoteDlg::setNextAnswer(kNoteOk);
        QTest::mouseClick(m_page->Button(kCustomizeApply), Qt::LeftButton);
    }
    std::vector<std::string> Calls() const { return m_target.calls; }

private slots:
    void initTestCase() { SetApplicationLook(nullptr, &m_skin); }

    void init() {
        m_folder = std::make_unique<TempFolder>();
        for (const char* folder : {"ModifyExcel", "ModifyXml", "ModifyJson", "ModifyPicture"})
            std::filesystem::create_directories(Folder() + folder);
        // The workbook template is read from the program directory; everything the page
        // writes goes to the data folder (Folder()).
        std::filesystem::create_directories(ProgramDirectory() + "ExcelTemplate");
        XlsBook templateBook;
        templateBook.AddSheet(u"Sheet1");
        QVERIFY(templateBook.Save(ProgramDirectory() + "ExcelTemplate/Template.xls"));
        m_store = std::make_unique<CSqlManagement>(Folder() + "data.mdb");
        QVERIFY(!m_store->Open());
        m_opener = std::make_unique<TestOpener>();
        m_log = std::make_unique<CResultLog>(Folder() + "Log/");
        m_manager = std::make_unique<AcTransmitManage>(*m_store, *m_log);
        // The pages' timers never tick here: nothing scans on its own.
        CPageServices services{m_manager.get(), m_store.get(), std::chrono::hours(24)};
        services.programDirectory = ProgramDirectory();
        services.dataFolder = Folder();
        m_window = std::make_unique<CApplicationDlg>(services);
        m_page = qobject_cast<CDeviceCustomizationDlg*>(m_window->Page(PageId::Customization));
        QVERIFY(m_page != nullptr);
        m_target = RecordingTarget();
        m_page->SetBatchTarget(std::make_unique<ForwardingTarget>(m_target));
        m_page->m_opener = m_opener->Function();
        m_page->SetSelectedDevices(m_macs);
        m_window->show();
        m_window->ShowPage(PageId::Customization);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), kPatience));
    }
    void cleanup() {
        m_window.reset();
        m_manager.reset();
        m_log.reset();
        m_store.reset();
        m_opener.reset();
        m_folder.reset();
    }

    // Each empty name hides its button and takes 34 pixels out of the page; the page stays
    // centred in the main window with its corners rounded.
    void layoutFollowsTheNames_data() {
        QTest::addColumn<bool>("logo");
        QTest::addColumn<bool>("config");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("configButtonTop"); // 1234
        QTest::addColumn<int>("applyTop");        // 1004
        QTest::newRow("none") << false << false << 256 << 126 << 216;
        QTest::newRow("logo") << true << false << 290 << 160 << 250;
        QTest::newRow("configuration") << false << true << 290 << 126 << 250;
        QTest::newRow("both") << true << true << 324 << 160 << 284;
    }
    void layoutFollowsTheNames() {
        QFETCH(bool, logo);
        QFETCH(bool, config);
        QFETCH(int, height);
        QFETCH(int, configButtonTop);
        QFETCH(int, applyTop);
        QCOMPARE(m_page->height(), 256); // nothing chosen yet
        if (logo)
            ChooseLogo(WriteImage("logo.png", 100, 40));
        if (config)
            ChooseConfig(ContentData("two-radios.json"));
        QCOMPARE(m_page->size(), QSize(420, height));
        // Laid out again after a choice, the page is centred; untouched, it is in its slot.
        const QPoint centred((817 - 420) / 2, (540 - height) / 2);
        QCOMPARE(m_page->pos(), logo || config ? centred : QPoint(200, 142));
        QCOMPARE(m_page->mask().boundingRect(), QRect(0, 0, 420, height));
        QVERIFY(!m_page->mask().contains(QPoint(0, 0))); // a rounded corner
        QCOMPARE(m_page->Control(kLogoName)->isVisible(), logo);
        QCOMPARE(m_page->Control(kConfigName)->isVisible(), config);
        QCOMPARE(Rect(kChooseConfig), QRect(191, configButtonTop, 99, 28));
        QCOMPARE(Rect(kConfigName).top(), configButtonTop + 30);
        QCOMPARE(Rect(kCustomizeApply), QRect(332, applyTop, 67, 27));
        QCOMPARE(Rect(kCustomizeCancel), QRect(252, applyTop, 71, 27));
        QCOMPARE(Rect(kCustomizeLowerLine).top(), applyTop - 16);
        QCOMPARE(Rect(kChooseLogo), QRect(191, 56, 99, 28)); // never moves
        // Every control lies inside the page, none over another.
        const QList<QWidget*> controls = m_page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* control : controls) {
            if (!control->isVisible())
                continue;
            QVERIFY2(m_page->rect().contains(control->geometry()),
                     qPrintable(control->objectName() + " " +
                                QString::number(control->geometry().right())));
            for (QWidget* other : controls)
                if (other != control && other->isVisible())
                    QVERIFY2(!control->geometry().intersects(other->geometry()),
                             qPrintable(control->objectName() + " " + other->objectName()));
        }

        // What the page looks like, for the docs (LUMICORD_SHOTS names a folder).
        if (const QByteArray shots = qgetenv("LUMICORD_SHOTS"); !shots.isEmpty())
            m_window->grab().save(QStringLiteral("%1/customization-%2.png")
                                      .arg(QString::fromUtf8(shots), QTest::currentDataTag()));

        // Deleting both lays the page out as it started.
        m_page->OnCommand(kCommandDeleteLogo);
        m_page->OnCommand(kCommandDeleteConfig);
        QCOMPARE(m_page->size(), QSize(420, 256));
        QCOMPARE(m_page->pos(), QPoint(198, 142));
        QCOMPARE(Rect(kCustomizeApply).top(), 216);
    }

    // A logo that fits is taken as it is; a larger one goes through the crop dialog (with
    // the page hidden), and one that is no image is refused with the crop dialog's note. A
    // refused or cancelled choice leaves no logo, even when one was chosen before.
    void choosingALogo_data() {
        QTest::addColumn<int>("width"); // 0: a file that is no image
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("crop"); // 0 not opened, kCropOk applied, kCropCancel cancelled
        QTest::addColumn<QString>("note");
        QTest::newRow("229 x 51") << 229 << 51 << 0 << QString();
        QTest::newRow("1 x 1") << 1 << 1 << 0 << QString();
        QTest::newRow("230 x 51 cropped") << 230 << 51 << kCropOk << QString();
        QTest::newRow("229 x 52 cancelled") << 229 << 52 << kCropCancel << QString();
        QTest::newRow("no image") << 0 << 0 << 0 << kLoadFailed;
    }
    void choosingALogo() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, crop);
        QFETCH(QString, note);
        ChooseLogo(WriteImage("before.png", 20, 20));
        QCOMPARE(m_page->LogoName(), QStringLiteral("      before.png"));
        const std::string path = width > 0 ? WriteImage("chosen.png", width, height)
                                           : m_folder->Write("chosen.png", "GIF89a? no.");
        bool cropOpened = false;
        bool pageHidden = false;
        CModalAction<CAvatarCropDlg> action([&](CAvatarCropDlg& dialog) {
            pageHidden = !m_page->isVisible();
            cropOpened = true;
            if (crop == kCropOk)
                dialog.OnApply();
            else
                dialog.reject();
        });
        ModalWatch watch;
        if (!note.isEmpty())
            CNoteDlg::setNextAnswer(kNoteOk);
        ChooseLogo(path);
        QCOMPARE(watch.seen, QStringList());
        QCOMPARE(cropOpened, crop != 0);
        QCOMPARE(pageHidden, crop != 0);
        QVERIFY(m_page->isVisible());
        QCOMPARE(CFileDialog::LastFilter(),
                 QStringLiteral("Image files (*.png;*.jpg;*.jpeg;*.bmp)|*.png;*.jpg;*.jpeg;*.bmp|"
                                "PNG files (*.png)|*.png|JPEG files (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                                "BMP files (*.bmp)|*.bmp||"));
        if (!note.isEmpty()) {
            QCOMPARE(CNoteDlg::LastShown().title, QStringLiteral("Note"));
            QCOMPARE(CNoteDlg::LastShown().message, note);
            QVERIFY(!CNoteDlg::LastShown().showCancel);
        }
        const bool taken = width > 0 && crop != kCropCancel;
        std::string logo = path;
        if (crop == kCropOk) { // the crop written under ModifyPicture/ becomes the logo
            logo = m_page->LogoPath();
            QVERIFY(logo.rfind(Folder() + "ModifyPicture/chosen-", 0) == 0);
            QCOMPARE(QImage(QString::fromStdString(logo)).size(), QSize(229, 51));
        }
        const QString name = QFileInfo(QString::fromStdString(logo)).fileName();
        QCOMPARE(m_page->LogoName(), taken ? QStringLiteral("      ") + name : QString());
        QCOMPARE(m_page->Button(kLogoName)->toolTip(),
                 taken ? QString::fromStdString(logo) : QString());
        QCOMPARE(m_page->height(), taken ? 290 : 256);
        if (taken)
            QCOMPARE(m_page->LogoPath(), logo);
    }

    // Editing the logo (its name, or Edit in its menu) opens the crop dialog on it; Cancel
    // there leaves no logo.
    void editingTheLogoCropsItAgain() {
        const std::string logo = WriteImage("small.png", 200, 40);
        ChooseLogo(logo);
        for (int answer : {kCropOk, kCropCancel}) {
            bool opened = false;
            CModalAction<CAvatarCropDlg> action([&](CAvatarCropDlg& dialog) {
                opened = true;
                if (answer == kCropOk)
                    dialog.OnApply();
                else
                    dialog.reject();
            });
            if (answer == kCropOk)
                QTest::mouseClick(m_page->Button(kLogoName), Qt::LeftButton);
            else
                m_page->OnCommand(kCommandEditLogo);
            QVERIFY(opened);
            if (answer == kCropOk) { // a small image is saved again at its own size
                QVERIFY(m_page->LogoPath() != logo);
                QCOMPARE(QImage(QString::fromStdString(m_page->LogoPath())).size(), QSize(200, 40));
                QVERIFY(m_page->LogoName().startsWith(QStringLiteral("      small-")));
            }
        }
        QCOMPARE(m_page->LogoName(), QString());
        QCOMPARE(m_page->height(), 256);
    }

    void cancelledFileDialogChangesNothing() {
        const std::string logo = WriteImage("kept.png", 20, 20);
        ChooseLogo(logo);
        ChooseConfig(ContentData("two-radios.json"));
        ChooseLogo("");
        ChooseConfig("");
        QCOMPARE(m_page->LogoName(), QStringLiteral("      kept.png"));
        QCOMPARE(m_page->ConfigName(), QStringLiteral("      two-radios.json"));
        QCOMPARE(CFileDialog::LastFilter(),
                 QStringLiteral("Files (*.xml;*.json)|*.xml;*.json|XML Files (*.xml)|*.xml|"
                                "JSON Files (*.json)|*.json||"));
        QCOMPARE(m_page->Button(kConfigName)->toolTip(),
                 QString::fromStdString(ContentData("two-radios.json")));
    }

    void qtFiltersKeepEachPairsPatterns() {
        QCOMPARE(QtFileFilter(QStringLiteral("Files (*.xml;*.json)|*.xml;*.json|"
                                             "XML Files (*.xml)|*.xml||")),
                 QStringLiteral("Files (*.xml *.json);;XML Files (*.xml)"));
        QCOMPARE(QtFileFilter(QStringLiteral("All|*||")), QStringLiteral("All (*)"));
    }

    // With the Chinese tables the page shows its texts in Chinese: the Select buttons keep
    // their ten leading spaces and each hint line is translated on its own.
    void chineseTextsKeepTheirShape() {
        struct English {
            ~English() { CurrentLanguageTables().Initialise("/nonexistent/", 1033); }
        } restore;
        CurrentLanguageTables().Initialise(std::string(LUMICORD_RESOURCES_DIR) + "/", 2052);
        CDeviceCustomizationDlg page(nullptr, CPageServices{nullptr, m_store.get()},
                                     m_window.get());
        QCOMPARE(page.Button(kChooseLogo)->text(), QString(10, QLatin1Char(' ')) + "选择");
        QCOMPARE(page.Button(kCustomizeApply)->text(), QStringLiteral("应用"));
        QCOMPARE(page.ControlAs<CTStaticGdiplus>(kLogoHint)->DrawnText(),
                 QStringLiteral("支持格式：JPG、PNG、JPEG |\n最大大小：10KB"));
        QCOMPARE(page.ControlAs<CTStaticGdiplus>(kConfigHint)->DrawnText(),
                 QStringLiteral("导入预先配置的文件进行批量\n部署"));
        CFileDialog::setNextFileName(QString());
        QTest::mouseClick(page.Button(kChooseLogo), Qt::LeftButton);
        QCOMPARE(CFileDialog::LastFilter(),
                 QStringLiteral("图片文件 (*.png;*.jpg;*.jpeg;*.bmp)|*.png;*.jpg;*.jpeg;*.bmp|"
                                "PNG 文件 (*.png)|*.png|JPEG 文件 (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                                "BMP 文件 (*.bmp)|*.bmp||"));
        CFileDialog::setNextFileName(QString());
        QTest::mouseClick(page.Button(kChooseConfig), Qt::LeftButton);
        QCOMPARE(CFileDialog::LastFilter(),
                 QStringLiteral("文件 (*.xml;*.json)|*.xml;*.json|XML 文件 (*.xml)|*.xml|"
                                "JSON 文件 (*.json)|*.json||"));
        const auto menu = page.LoadNameMenu(kConfigMenu);
        QCOMPARE(menu->actions()[0]->text(), QStringLiteral("编辑"));
        QCOMPARE(menu->actions()[1]->text(), QStringLiteral("删除"));
        if (const QByteArray shots = qgetenv("LUMICORD_SHOTS"); !shots.isEmpty())
            page.grab().save(QString::fromUtf8(shots) + "/customization-chinese.png");
    }

    void menusAreTranslatedWithTheirCommands_data() {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("edit");
        QTest::addColumn<int>("remove");
        QTest::newRow("logo") << kLogoMenu << kCommandEditLogo << kCommandDeleteLogo;
        QTest::newRow("configuration") << kConfigMenu << kCommandEditConfig << kCommandDeleteConfig;
    }
    void menusAreTranslatedWithTheirCommands() {
        QFETCH(int, menu);
        QFETCH(int, edit);
        QFETCH(int, remove);
        const auto loaded = m_page->LoadNameMenu(menu);
        const QList<QAction*> items = loaded->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->text(), QStringLiteral("Edit"));
        QCOMPARE(items[0]->data().toInt(), edit);
        QCOMPARE(items[1]->text(), QStringLiteral("Delete"));
        QCOMPARE(items[1]->data().toInt(), remove);
        QCOMPARE(loaded->palette().color(QPalette::Window), QColor(Qt::white));
    }

    // Modify configuration: its notes before anything is read, then the sheet generated for
    // the selected devices and opened, with the page disabled until the user is done while
    // the window keeps running (the program's exit question still comes).
    void modifyRefusesWhatItCannotRead() {
        CNoteDlg::setNextAnswer(kNoteOk);
        m_page->OnModifyConfig();
        QCOMPARE(CNoteDlg::LastShown().message,
                 QStringLiteral("Please select the xml or json file"));
        ChooseConfig(m_folder->Write("settings.txt", "x"));
        CNoteDlg::setNextAnswer(kNoteOk);
        QTest::mouseClick(m_page->Button(kConfigName), Qt::LeftButton);
        QCOMPARE(CNoteDlg::LastShown().message,
                 QStringLiteral("Modify file is not .xml or .json file!"));
        ChooseConfig(m_folder->Write("broken.json", "{"));
        CNoteDlg::setNextAnswer(kNoteCancel);
        QTest::mouseClick(m_page->Button(kConfigName), Qt::LeftButton);
        QCOMPARE(CNoteDlg::LastShown().message,
                 QStringLiteral("Are you sure you want to modify configration?"));
        QVERIFY(CNoteDlg::LastShown().showCancel);
        CNoteDlg::setNextAnswer(kNoteOk);
        CNoteDlg::setNextAnswer(kNoteOk);
        QTest::mouseClick(m_page->Button(kConfigName), Qt::LeftButton);
        QCOMPARE(CNoteDlg::LastShown().message, QStringLiteral("Failed to load the JSON file."));
        QCOMPARE(m_opener->Calls(), 0);
        QVERIFY(m_page->Content().sheetPath.empty());
    }

    void modifyOpensTheSheetWithThePageDisabled() {
        ChooseConfig(ContentData("two-radios.json"));
        m_opener->Hold();
        CNoteDlg::setNextAnswer(kNoteOk);
        QTest::mouseClick(m_page->Button(kConfigName), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_opener->Calls(), 1, kPatience);
        QVERIFY(!m_page->isEnabled());
        QVERIFY(m_page->SheetOpen());
        const std::string sheet = m_page->Content().sheetPath;
        QCOMPARE(m_opener->LastPath(), sheet);
        QVERIFY(sheet.rfind(Folder() + "ModifyExcel/ExcelFiels", 0) == 0);
        XlsBook book;
        QVERIFY(book.Load(sheet));
        QCOMPARE(book.GetSheet(0)->ReadStr(2, 0).value_or(u""), u"02:00:00:00:00:02");

        // The event loop runs: timers fire and closing the program asks its question.
        bool fired = false;
        QTimer::singleShot(10, this, [&] { fired = true; });
        QTRY_VERIFY_WITH_TIMEOUT(fired, kPatience);
        CNoteDlg::setNextAnswer(kNoteCancel);
        QVERIFY(!m_window->close());
        QCOMPARE(CNoteDlg::LastShown().message,
                 QStringLiteral("Are you sure you want to exit Lumicord?"));
        QVERIFY(!m_page->isEnabled());

        m_opener->Release();
        QTRY_VERIFY_WITH_TIMEOUT(m_page->isEnabled(), kPatience);
        QVERIFY(!m_page->SheetOpen());
    }

    void anUnopenedSheetShowsBothNotes() {
        ChooseConfig(ContentData("two-radios.json"));
        m_opener->Fail();
        ModalWatch watch;
        CNoteDlg::setNextAnswer(kNoteOk); // the confirmation
        CNoteDlg::setNextAnswer(kNoteOk); // "Open excel fail!"
        CNoteDlg::setNextAnswer(kNoteOk);
        QTest::mouseClick(m_page->Button(kConfigName), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->isEnabled(), kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(CNoteDlg::LastShown().message,
                                  QStringLiteral("Unable to open excel file!"), kPatience);
        QCOMPARE(watch.seen, QStringList());
    }

    // An upper-case .XML is read as XML: the sheet is generated from its summary.
    void upperCaseXmlIsHandledAsXml() {
        ChooseConfig(CopyData("one-radio.xml", "ONE.XML"));
        Modify();
        XlsBook book;
        QVERIFY(book.Load(m_page->Content().sheetPath));
        QVERIFY(book.GetSheet(0)->ReadStr(0, 1).value_or(u"").starts_with(u"WanName1"));
    }

    // Choosing another configuration keeps the generated sheet; Delete forgets it.
    void anotherConfigurationKeepsTheSheetAndDeleteForgetsIt() {
        ChooseConfig(ContentData("two-radios.json"));
        Modify();
        const std::string sheet = m_page->Content().sheetPath;
        QVERIFY(!sheet.empty());
        ChooseConfig(CopyData("two-radios.json", "newer.json"));
        QCOMPARE(m_page->Content().sheetPath, sheet);
        QCOMPARE(m_page->Content().sourcePath, Folder() + "newer.json");
        m_page->OnCommand(kCommandDeleteConfig);
        QVERIFY(m_page->Content().sheetPath.empty());
        QCOMPARE(m_page->ConfigName(), QString());
        QCOMPARE(m_page->Button(kConfigName)->toolTip(), QString());
    }

    // Enter and Escape, wherever the focus is, neither submit nor close the page.
    void enterAndEscapeDoNothing() {
        ChooseLogo(WriteImage("logo.png", 20, 20));
        ModalWatch watch;
        for (int id : {int(kCustomizeApply), int(kCustomizeCancel)}) {
            m_page->Button(id)->setFocus();
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                QTest::keyClick(m_page->Button(id), key);
        }
        QTest::qWait(100);
        QCOMPARE(watch.seen, QStringList());
        QVERIFY(m_page->isVisible());
        QVERIFY(m_window->isVisible());
    }

    void applyWithNothingChosenOnlyTellsWhy() {
        CNoteDlg::setNextAnswer(kNoteOk);
        QTest::mouseClick(m_page->Button(kCustomizeApply), Qt::LeftButton);
        QCOMPARE(CNoteDlg::LastShown().message,
                 QStringLiteral("Please select a logo image or a configuration file!"));
        QVERIFY(m_page->isVisible());
    }

    // Apply without a sheet: every device gets an identical copy of the source under its own
    // name (an upper-case .XML as XML), the devices page takes over the batch (the page's
    // batchStarted) and the jobs start in list order with the mode as their kind.
    void applyWithoutASheetSendsIdenticalCopies_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("copyAs");
        QTest::addColumn<bool>("logo");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("folder");
        QTest::newRow("json") << "two-radios.json"
                              << "gateway.json" << false
                              << "Are you sure you want to submit configration?"
                              << "ModifyJson/%1.json";
        QTest::newRow("upper-case XML and a logo")
            << "one-radio.xml"
            << "ONE.XML" << true << "Are you sure you want to submit logo and configration?"
            << "ModifyXml/%1.xml";
    }
    void applyWithoutASheetSendsIdenticalCopies() {
        QFETCH(QString, source);
        QFETCH(QString, copyAs);
        QFETCH(bool, logo);
        QFETCH(QString, question);
        QFETCH(QString, folder);
        const std::string logoPath = WriteImage("logo.png", 229, 51);
        if (logo)
            ChooseLogo(logoPath);
        const std::string config = CopyData(source.toUtf8().constData(), copyAs.toStdString());
        ChooseConfig(config);
        // The pages whose batch start reached the devices page, through a queued connection
        // like the main window's own.
        std::vector<QObject*> started;
        connect(
            m_page, &CDeviceCustomizationDlg::batchStarted, m_window->Page(PageId::Devices),
            [&] { started.push_back(m_page); }, Qt::QueuedConnection);
        Apply();
        QCOMPARE(CNoteDlg::LastShown().message, question);
        QVERIFY(CNoteDlg::LastShown().showCancel);
        QVERIFY(m_window->Page(PageId::Devices)->isVisible());
        QVERIFY(!m_page->isVisible());
        const int kind = logo ? kSubmitLogoAndConfig : kSubmitConfig;
        QCOMPARE(m_page->Mode(), kind);
        std::vector<std::string> expected = {"reset"};
        for (const std::string& mac : m_macs) {
            if (logo)
                expected.push_back("logo " + mac + " 1");
            expected.push_back("para " + mac + " 1");
            expected.push_back("job " + mac);
        }
        QCOMPARE(Calls(), expected);
        for (std::size_t i = 0; i < m_macs.size(); ++i) {
            const TransmitJob& job = m_target.jobs[i];
            std::string name = m_macs[i];
            name.erase(std::remove(name.begin(), name.end(), ':'), name.end());
            const std::string file =
                Folder() + folder.arg(QString::fromStdString(name)).toStdString();
            QCOMPARE(std::string(job.config_path), file);
            QCOMPARE(ReadAll(file), ReadAll(config));
            QCOMPARE(int(job.kind), kind);
            QCOMPARE(std::string(job.logo_path), logo ? logoPath : std::string());
            QCOMPARE(MacText(job.src_mac), MacText(m_target.AdapterMac()));
        }
        QTRY_COMPARE_WITH_TIMEOUT(started.size(), std::size_t(1), kPatience);
        QCOMPARE(started[0], m_page);
    }

    // With a logo and a configuration the sheet is read (here it cannot be); a logo alone
    // never reads it. A confirmation answered Cancel sends nothing.
    void aLogoAloneNeverReadsTheSheet() {
        const std::string logo = WriteImage("logo.png", 120, 30);
        ChooseLogo(logo);
        ChooseConfig(ContentData("two-radios.json"));
        m_opener->OnEdit([](const std::string& sheet) { std::ofstream(sheet) << "not a sheet"; });
        Modify();
        CNoteDlg::setNextAnswer(kNoteCancel);
        QTest::mouseClick(m_page->Button(kCustomizeApply), Qt::LeftButton);
        QVERIFY(Calls().empty());
        CNoteDlg::setNextAnswer(kNoteOk);
        Apply();
        QCOMPARE(CNoteDlg::LastShown().message,
                 QStringLiteral("Obtaining excel format information is incorrect!"));
        QVERIFY(Calls().empty());
        QVERIFY(m_page->isVisible());

        m_page->OnCommand(kCommandDeleteConfig);
        Apply();
        QCOMPARE(CNoteDlg::LastShown().message,
                 QStringLiteral("Are you sure you want to submit logo?"));
        QCOMPARE(Calls(), (std::vector<std::string>{
                              "reset", "logo 02:00:00:00:00:01 1", "job 02:00:00:00:00:01",
                              "logo 02:00:00:00:00:02 1", "job 02:00:00:00:00:02"}));
        QCOMPARE(std::string(m_target.jobs[0].logo_path), logo);
        QCOMPARE(std::string(m_target.jobs[0].config_path), std::string());
        QCOMPARE(int(m_target.jobs[1].kind), int(kSubmitLogo));
    }

    // A refused field: its note, the sheet opened again for correction, nothing sent; after
    // the correction Apply sends each device its own values.
    void aRefusedFieldReopensTheSheetForCorrection() {
        ChooseConfig(ContentData("two-radios.json"));
        m_opener->OnEdit([](const std::string& sheet) {
            WriteSheetCell(sheet, u"vid1", 2, u"5000");
            WriteSheetCell(sheet, u"loid", 1, u"loid-first");
        });
        Modify();
        m_opener->OnEdit(
            [](const std::string& sheet) { WriteSheetCell(sheet, u"vid1", 2, u"200"); });
        CNoteDlg::setNextAnswer(kNoteOk); // the field's note
        Apply();
        QVERIFY(CNoteDlg::LastShown().message.startsWith(
            QStringLiteral("The MAC:02:00:00:00:00:02 vid1 value:5000 is invalid.")));
        QTRY_COMPARE_WITH_TIMEOUT(m_opener->Calls(), 2, kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->isEnabled(), kPatience);
        QVERIFY(Calls().empty());

        Apply();
        QCOMPARE(m_target.jobs.size(), std::size_t(2));
        const std::string first = ReadAll(Folder() + "ModifyJson/020000000001.json");
        const std::string second = ReadAll(Folder() + "ModifyJson/020000000002.json");
        QVERIFY(first.find("\"loid-first\"") != std::string::npos);
        QVERIFY(second.find("\"loid-1\"") != std::string::npos);
        QVERIFY(second.find("\"ulVlanIdMark\" : 200") != std::string::npos);
    }

    // The sheet stays across selections: made for twelve devices, it serves device 3 alone
    // with its own row, and a refused field in an unselected device's row does not block it.
    void aSheetForMoreDevicesServesAnySelection() {
        std::vector<std::string> twelve;
        for (int i = 1; i <= 12; ++i)
            twelve.push_back(QStringLiteral("02:00:00:00:00:%1")
                                 .arg(i, 2, 16, QLatin1Char('0'))
                                 .toUpper()
                                 .toStdString());
        m_page->SetSelectedDevices(twelve);
        ChooseConfig(ContentData("two-radios.json"));
        m_opener->OnEdit([](const std::string& sheet) {
            WriteSheetCell(sheet, u"loid", 3, u"loid-of-3");
            WriteSheetCell(sheet, u"vid1", 5, u"5000");
        });
        Modify();
        m_page->SetSelectedDevices({"02:00:00:00:00:03"});
        ModalWatch watch; // a refusal's note would wait for the user: it catches that
        Apply();
        QCOMPARE(watch.seen, QStringList());
        QCOMPARE(Calls(), (std::vector<std::string>{"reset", "para 02:00:00:00:00:03 1",
                                                    "job 02:00:00:00:00:03"}));
        QVERIFY(ReadAll(Folder() + "ModifyJson/020000000003.json").find("\"loid-of-3\"") !=
                std::string::npos);
    }

    // A sheet without a selected device's row stops Apply with a note naming it.
    void aSheetWithoutADevicesRowSendsNothing() {
        ChooseConfig(ContentData("two-radios.json"));
        m_opener->OnEdit([](const std::string& sheet) {
            WriteSheetCell(sheet, u"mac(*This column cannot be modified*)", 2,
                           u"02:00:00:00:00:09");
        });
        Modify();
        CNoteDlg::setNextAnswer(kNoteOk);
        Apply();
        QCOMPARE(CNoteDlg::LastShown().message,
                 QStringLiteral("The spreadsheet has no row for device 02:00:00:00:00:02!"));
        QVERIFY(Calls().empty());
        QVERIFY(m_page->isVisible());
    }

    // Three devices, the second one's file cannot be made: the first keeps its job, the note
    // comes once, the third gets neither a file nor a job.
    void aFailingDeviceFileStopsTheLoopAfterItsNote() {
        const std::vector<std::string> three = {"02:00:00:00:00:01", "02:00:00:00:00:02",
                                                "02:00:00:00:00:03"};
        m_page->SetSelectedDevices(three);
        ChooseConfig(ContentData("two-radios.json"));
        Modify();
        std::filesystem::create_directories(Folder() + "ModifyJson/020000000002.json");
        CNoteDlg::setNextAnswer(kNoteOk); // the device's note
        ModalWatch watch;                 // a second note would wait for the user: it catches that
        Apply();
        QCOMPARE(CNoteDlg::LastShown().message,
                 QString::fromStdString("The json SaveToFile fail.\nCannot write " + Folder() +
                                        "ModifyJson/020000000002.json: Is a directory"));
        QCOMPARE(Calls(), (std::vector<std::string>{"reset", "para 02:00:00:00:00:01 1",
                                                    "job 02:00:00:00:00:01"}));
        QVERIFY(!std::filesystem::exists(Folder() + "ModifyJson/020000000003.json"));
        QCOMPARE(watch.seen, QStringList());
    }
};

QTEST_MAIN(CustomizationPageTest)
#include "CustomizationPageTest.moc"
