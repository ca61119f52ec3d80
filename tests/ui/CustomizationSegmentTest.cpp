// A customization batch through the real pages over a veth segment against lumicord-devsim:
// devices page, Device Customization, a large logo through the crop dialog's Apply, a JSON
// configuration, Modify configuration with per-device cells written into the generated sheet,
// Apply; every device receives the same 229 x 51 JPEG and its own configuration values.
#include <QFileInfo>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>

#include "ModalAction.h"
#include "TestSkin.h"
#include "VethSegment.h"
#include "base/SettingsFile.h"
#include "content/XlsBook.h"
#include "link/AcTransmitManage.h"
#include "link/MacText.h"
#include "records/CSqlManagement.h"
#include "records/ResultLog.h"
#include "ui/pages/CApplicationDlg.h"
#include "ui/pages/CAvatarCropDlg.h"
#include "ui/pages/CDeviceCustomizationDlg.h"
#include "ui/pages/CDevicesControlDlg.h"
#include "ui/pages/CSelectAdapterDlg.h"
#include "ui/pages/CustomizationLayout.h"
#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CCustomComboBox.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/FileDialogs.h"

using namespace lumicord;
using namespace lumicord::testing;
using namespace std::chrono_literals;

namespace {

// The time value given to the pages as the last field of CPageServices when the main window is
// built.
constexpr auto kSecond = 150ms;

// Builds a locally administered address whose first five bytes are fixed and whose last byte is
// the number, so DeviceMacText(3) ends in 03; this matches the addresses the test expects the
// three simulated devices to have.
std::string DeviceMacText(int number) {
    return MacText({0x02, 0x00, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(number)});
}

// A file that cannot be opened gives an empty string, so a missing device output shows up as a
// size mismatch in the checks below.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The per-device value the sheet step writes for device `row` (1-based).
std::u16string LoidOf(std::uint32_t row) {
    // Only one character is appended, so rows 1 to 9 give "loid-device-1" to "loid-device-9"; the
    // test uses rows 1 to 3.
    return u"loid-device-" + std::u16string(1, static_cast<char16_t>(u'0' + row));
}

} // namespace

// Each test gets its own segment, folder, store, log and manager in init(). cleanup() releases
// them in an order that respects which object refers to which.
class CustomizationSegmentTest : public QObject {
    Q_OBJECT
    CSettings m_settings;
    CSkinPaths m_skin = test::CommittedSkinPaths();
    std::unique_ptr<CVethSegment> m_segment;
    std::filesystem::path m_dir;
    std::unique_ptr<CSqlManagement> m_store;
    std::unique_ptr<CResultLog> m_log;
    std::unique_ptr<AcTransmitManage> m_manager;
    std::unique_ptr<CApplicationDlg> m_window;

    int StoreRows() { return m_store->CountDevices().rows; }

    // Binds the manager to the application end of the veth pair before Init, then broadcasts
    // discovery up to 50 times with a 300 ms wait each. It returns true only when the store holds
    // exactly `count` devices, so a surplus device fails at the first round that sees it.
    bool WaitForDevices(int count) {
        std::vector<local_adapter_stu> adapters;
        m_manager->RefreshAdapters(adapters);
        for (const local_adapter_stu& adapter : adapters)
            if (std::strcmp(adapter.adapter_name, CVethSegment::AppInterface()) == 0)
                m_manager->ChooseAdapter(adapter);
        m_manager->Init();
        for (int attempt = 0; attempt < 50; ++attempt) {
            m_manager->BroadcastDiscovery();
            if (QTest::qWaitFor([&] { return StoreRows() >= count; }, 300))
                return StoreRows() == count;
        }
        return false;
    }

private slots:
    // The look is applied once for all test functions, from settings read at a path that does not
    // exist and from the committed skin paths.
    void initTestCase() {
        m_settings = ReadSettings(std::string("/nonexistent/"));
        SetApplicationLook(&m_settings, &m_skin);
    }

    void init() {
        std::string whyNot;
        // Without a segment the test fails when SegmentRequired() is set and is skipped otherwise;
        // the message names the class and the test function.
        m_segment = CVethSegment::Create(whyNot);
        if (!m_segment) {
            const std::string message = NoSegmentMessage(std::string(metaObject()->className()) +
                                                             "::" + QTest::currentTestFunction(),
                                                         whyNot);
            if (SegmentRequired())
                QFAIL(message.c_str());
            QSKIP(message.c_str());
        }
        // The folder is named after the segment's namespace, which keeps runs apart. The page
        // later gets this folder as its program and data directory, so the subfolders and the
        // one-sheet template are created here.
        m_dir = std::filesystem::temp_directory_path() / ("custom-" + m_segment->Namespace());
        for (const char* folder :
             {"ModifyExcel", "ModifyXml", "ModifyJson", "ModifyPicture", "ExcelTemplate", "out"})
            std::filesystem::create_directories(m_dir / folder);
        XlsBook templateBook;
        templateBook.AddSheet(u"Sheet1");
        QVERIFY(templateBook.Save((m_dir / "ExcelTemplate/Template.xls").string()));
        m_store = std::make_unique<CSqlManagement>((m_dir / "data.mdb").string());
        // Open is expected to return a false or zero value on success.
        QVERIFY(!m_store->Open());
        m_log = std::make_unique<CResultLog>((m_dir / "Log").string() + "/");
        m_manager = std::make_unique<AcTransmitManage>(*m_store, *m_log);
    }

    // The window goes first because its page services point at the manager and the store. The
    // manager is stopped and released before the store and the log, since it was built holding
    // references to both. remove_all takes an error_code, so a failed delete cannot throw.
    void cleanup() {
        m_window.reset();
        if (m_manager)
            QVERIFY(m_manager->StopTransfers(5s));
        m_manager.reset();
        m_store.reset();
        m_log.reset();
        m_segment.reset();
        std::error_code error;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, error);
    }

    void croppedLogoAndOwnValuesReachEveryDevice() {
        const std::string out = (m_dir / "out").string();
        // The simulator writes what each device receives into out/, one file per device, and the
        // checks at the end read those files back.
        QVERIFY(m_segment->Spawn({LUMICORD_DEVSIM_PATH, "-i", CVethSegment::DeviceInterface(), "-n",
                                  "3", "--out", out},
                                 (m_dir / "devsim.txt").string()) > 0);
        QVERIFY(WaitForDevices(3));
        m_window = std::make_unique<CApplicationDlg>(
            CPageServices{m_manager.get(), m_store.get(), kSecond});
        m_window->show();
        CSelectAdapterDlg& adapters = *m_window->SelectAdapterPage();
        // Adapter entries end in "(address)", so the entry for the application end is found by its
        // MAC suffix.
        const int index = adapters.AdapterList()->findText(
            QStringLiteral("(%1)").arg(MacText(CVethSegment::AppMac()).c_str()), Qt::MatchEndsWith);
        QVERIFY(index >= 0);
        adapters.AdapterList()->setCurrentIndex(index);
        adapters.OnStartScan();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->Page(PageId::Devices)->isVisible(), 10000);
        CDevicesControlDlg& devices = *m_window->DevicesPage();
        QCOMPARE(devices.Rows().Count(), 3);

        // Clicking cell (0, 0) must leave all three devices selected, in order 1 to 3, for the
        // comparison on the customization page to hold.
        devices.OnGridClick(0, 0);
        QTest::mouseClick(devices.CustomizationButton(), Qt::LeftButton);
        auto* page = qobject_cast<CDeviceCustomizationDlg*>(m_window->Page(PageId::Customization));
        QVERIFY(page != nullptr && page->isVisible());
        QCOMPARE(page->SelectedDevices(),
                 (std::vector<std::string>{DeviceMacText(1), DeviceMacText(2), DeviceMacText(3)}));
        page->m_programDirectory = m_dir.string() + "/";
        page->m_dataFolder = m_dir.string() + "/";

        // A 600 x 120 logo: the crop dialog opens on it and its Apply makes the logo.
        QImage large(600, 120, QImage::Format_RGB32);
        large.fill(QColor(30, 90, 160));
        const QString largePath = QString::fromStdString((m_dir / "wide-logo.png").string());
        QVERIFY(large.save(largePath));
        bool cropped = false;
        bool pageHidden = false;
        // Runs when the crop dialog opens. It records whether the page was hidden at that moment
        // and then presses Apply.
        CModalAction<CAvatarCropDlg> crop([&](CAvatarCropDlg& dialog) {
            pageHidden = !page->isVisible();
            dialog.OnApply();
            cropped = true;
        });
        CFileDialog::setNextFileName(largePath);
        QTest::mouseClick(page->Button(kChooseLogo), Qt::LeftButton);
        QVERIFY(cropped);
        QVERIFY(pageHidden);
        QVERIFY(page->isVisible());
        // The page keeps a new file of its own, not the chosen PNG, and it must be 229 x 51. The
        // shown name ends with six spaces followed by that file's name.
        const std::string logo = page->LogoPath();
        QVERIFY(logo != largePath.toStdString());
        QCOMPARE(QImage(QString::fromStdString(logo)).size(), QSize(229, 51));
        QVERIFY(page->LogoName().endsWith(
            QFileInfo(QString::fromStdString(logo)).fileName().prepend(QStringLiteral("      "))));

        // The JSON configuration, and the sheet edited per device by a stand-in for the user.
        CFileDialog::setNextFileName(QStringLiteral(LUMICORD_CONTENT_DATA "/two-radios.json"));
        QTest::mouseClick(page->Button(kChooseConfig), Qt::LeftButton);
        std::atomic<int> edits{0};
        // Replaces the page's sheet opener. It looks for the "loid" header in the first 64 columns
        // of row 0 and writes LoidOf(1..3) into rows 1 to 3 of that column. Device n is later
        // expected to carry the value from row n.
        page->m_opener = [&edits](const std::string& sheet, std::string&) {
            XlsBook book;
            if (!book.Load(sheet))
                return false;
            XlsSheet* first = book.GetSheet(0);
            for (std::uint32_t c = 0; c < 64; ++c)
                if (first->ReadStr(0, c).value_or(u"") == u"loid")
                    for (std::uint32_t row = 1; row <= 3; ++row)
                        first->WriteStr(row, c, LoidOf(row));
            ++edits;
            return book.Save(sheet);
        };
        // The note answer is queued before the click that raises the note.
        CNoteDlg::setNextAnswer(kNoteOk);
        QTest::mouseClick(page->Button(kConfigName), Qt::LeftButton);
        QTRY_COMPARE(edits.load(), 1);
        // The page is disabled while the sheet is processed; waiting for it to be enabled again
        // keeps Apply from being pressed too early.
        QTRY_VERIFY(page->isEnabled());

        CNoteDlg::setNextAnswer(kNoteOk);
        QTest::mouseClick(page->Button(kCustomizeApply), Qt::LeftButton);
        QCOMPARE(CNoteDlg::LastShown().message,
                 QStringLiteral("Are you sure you want to submit logo and configration?"));
        QVERIFY(m_window->Page(PageId::Devices)->isVisible());
        // The batch must first be seen running, so that the wait for it to stop cannot pass before
        // it has started.
        QTRY_VERIFY(devices.BatchRunning());
        QVERIFY(QTest::qWaitFor([&] { return !devices.BatchRunning(); }, 30000));
        QCOMPARE(devices.SuccessCount(), 3);
        QCOMPARE(devices.FailCount(), 0);

        const std::string sentLogo = ReadAll(logo);
        for (int n = 1; n <= 3; ++n) {
            std::string name = DeviceMacText(n);
            // Output files are named after the address with ':' replaced by '-'.
            std::replace(name.begin(), name.end(), ':', '-');
            const std::string receivedLogo = ReadAll(m_dir / "out" / (name + ".logo"));
            QCOMPARE(receivedLogo.size(), sentLogo.size());
            QVERIFY(receivedLogo == sentLogo);
            QCOMPARE(QImage::fromData(QByteArray::fromStdString(receivedLogo), "JPEG").size(),
                     QSize(229, 51));
            const std::string config = ReadAll(m_dir / "out" / (name + ".config"));
            const std::u16string loid = LoidOf(static_cast<std::uint32_t>(n));
            // The UTF-16 value is narrowed one code unit per char, which gives the same bytes only
            // because every character is ASCII.
            QVERIFY2(config.find("\"" + std::string(loid.begin(), loid.end()) + "\"") !=
                         std::string::npos,
                     name.c_str());
            const GridImage image =
                devices.Rows().At(devices.Rows().Find(DeviceMacText(n))).statusImage;
            QCOMPARE(image, kImageSuccess);
        }
    }
};

// Q_OBJECT in a .cpp file needs the generated moc file included at the end.
QTEST_MAIN(CustomizationSegmentTest)
#include "CustomizationSegmentTest.moc"
