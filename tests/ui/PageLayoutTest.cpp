// Every page and dialog as a new user meets it: no two visible controls overlap, the window
// moves when dragged by any page's background, and the devices page stays readable with a
// thousand devices (whole counts, labels, images on the text line, the sort mark, and a failed
// device's statuses in its status image's tool tip). With LUMICORD_SHOTS set to a folder, the
// tests also save what they looked at there.
#include <QToolTip>
#include <QtTest>

#include <cstring>
#include <memory>

#include "TempFolder.h"
#include "TestSkin.h"
#include "base/SettingsFile.h"
#include "link/AcTransmitManage.h"
#include "link/MacText.h"
#include "records/CSqlManagement.h"
#include "records/OperateStatus.h"
#include "records/ResultLog.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/pages/CAboutDlg.h"
#include "ui/pages/CAntiTheftProtectionDlg.h"
#include "ui/pages/CApplicationDlg.h"
#include "ui/pages/CDevicesControlDlg.h"
#include "ui/pages/CLoadTemplateDlg.h"
#include "ui/pages/CSaveTemplateDlg.h"
#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CCustomComboBox.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTStaticGdiplus.h"

using namespace lumicord;

namespace {

std::string DeviceMac(int number) {
    return MacText({0x02, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(number >> 8),
                    static_cast<std::uint8_t>(number & 0xFF)});
}

// The visible controls of `dialog`, each with the part of it inside the dialog.
std::vector<std::pair<QWidget*, QRect>> VisibleControls(QWidget& dialog) {
    std::vector<std::pair<QWidget*, QRect>> shown;
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisibleTo(&dialog))
            continue;
        const QRect inside = child->geometry() & dialog.rect();
        if (!inside.isEmpty())
            shown.emplace_back(child, inside);
    }
    return shown;
}

QString Name(const QWidget* control) {
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

// The overlapping pairs of `dialog`'s visible controls, as "a/b" with the lower id first,
// leaving out the pairs named in `meant`.
QStringList Overlaps(QWidget& dialog, const QStringList& meant = {}) {
    QStringList found;
    const auto shown = VisibleControls(dialog);
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            if (!shown[i].second.intersects(shown[j].second))
                continue;
            QStringList pair{Name(shown[i].first), Name(shown[j].first)};
            pair.sort();
            const QString text = pair.join(QLatin1Char('/'));
            if (!meant.contains(text))
                found << text;
        }
    return found;
}

// A point of `page` that no visible control covers, or (-1, -1).
QPoint BackgroundPoint(QWidget& page) {
    const auto shown = VisibleControls(page);
    for (int y = 2; y < page.height(); y += 4)
        for (int x = 2; x < page.width(); x += 4) {
            const QPoint at(x, y);
            if (std::none_of(shown.begin(), shown.end(),
                             [&](const auto& control) { return control.second.contains(at); }))
                return at;
        }
    return {-1, -1};
}

void SaveShot(QWidget& widget, const QString& name) {
    const QByteArray folder = qgetenv("LUMICORD_SHOTS");
    const QPixmap shot = widget.grab();
    QVERIFY(!shot.isNull());
    if (!folder.isEmpty())
        QVERIFY(shot.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name));
}

} // namespace

class PageLayoutTest : public QObject {
    Q_OBJECT
    CSettings m_settings;
    CSkinPaths m_skin = test::CommittedSkinPaths();
    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<CSqlManagement> m_store;
    std::unique_ptr<CResultLog> m_log;
    std::unique_ptr<AcTransmitManage> m_manager;
    std::unique_ptr<CApplicationDlg> m_window;

    CDevicesControlDlg& DevicesPage() { return *m_window->DevicesPage(); }
    CAntiTheftProtectionDlg& AntiTheftPage() {
        return *qobject_cast<CAntiTheftProtectionDlg*>(m_window->Page(PageId::AntiTheft));
    }
    void AddDevices(int count) {
        for (int number = 1; number <= count; ++number) {
            ap_discover_stu device{};
            std::strncpy(device.mac, DeviceMac(number).c_str(), sizeof device.mac - 1);
            QVERIFY(m_store->AddDevice(device));
        }
    }

private slots:
    void initTestCase() {
        m_settings = ReadSettings(std::string("/nonexistent/"));
        SetApplicationLook(&m_settings, &m_skin);
    }

    void init() {
        m_folder = std::make_unique<TempFolder>();
        m_store = std::make_unique<CSqlManagement>(m_folder->Path() + "data.mdb");
        QVERIFY(!m_store->Open());
        m_log = std::make_unique<CResultLog>(m_folder->Path() + "Log/");
        m_manager = std::make_unique<AcTransmitManage>(*m_store, *m_log);
        // The pages' timers never tick on their own here.
        m_window = std::make_unique<CApplicationDlg>(
            CPageServices{m_manager.get(), m_store.get(), std::chrono::hours(24)});
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() {
        m_window.reset();
        m_manager.reset();
        m_log.reset();
        m_store.reset();
        m_folder.reset();
    }

    void noControlsOverlapOnAnyPage() {
        // The busy animation is drawn over the end of the button that starts the scan.
        const QStringList animationOnItsButton = {QStringLiteral("1005/1190"),
                                                  QStringLiteral("1009/1190")};
        QCOMPARE(Overlaps(*m_window), QStringList());
        QStringList found;
        for (PageId page : {PageId::SelectAdapter, PageId::Devices, PageId::Customization}) {
            m_window->ShowPage(page);
            QWidget* shown = m_window->Page(page);
            for (const QString& pair : Overlaps(*shown, animationOnItsButton))
                found << QStringLiteral("page %1: %2").arg(int(page)).arg(pair);
        }
        // Both states of the anti-theft switch, and its two template dialogs.
        m_window->ShowPage(PageId::AntiTheft);
        CAntiTheftProtectionDlg& antiTheft = AntiTheftPage();
        for (int flip = 0; flip < 2; ++flip) {
            for (const QString& pair : Overlaps(antiTheft))
                found << QStringLiteral("page 163, switch %1: %2")
                             .arg(antiTheft.SwitchOn())
                             .arg(pair);
            if (!antiTheft.SwitchOn())
                SaveShot(*m_window, QStringLiteral("anti-theft-switch-off.png"));
            antiTheft.OnSwitch();
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
        antiTheft.m_templatePath = m_folder->Write("IniTemplate/Config.ini", "[A]\r\n[B]\r\n");
        CSaveTemplateDlg save(antiTheft);
        QCOMPARE(Overlaps(save), QStringList());
        CLoadTemplateDlg load(antiTheft);
        load.show();
        load.List()->SetCurSel(0);
        QTRY_VERIFY(load.Button(1212)->isVisible()); // the delete button beside the list
        QCOMPARE(Overlaps(load), QStringList());
        for (bool withCancel : {false, true}) {
            CNoteDlg note(QStringLiteral("Note"), QStringLiteral("Please select the devices!"),
                          withCancel, m_window.get());
            QCOMPARE(Overlaps(note), QStringList());
        }
        CAboutDlg about(m_window.get());
        QCOMPARE(Overlaps(about), QStringList());
    }

    void everyPageDragsTheWindowByItsBackground() {
        m_window->move(100, 100);
        QTRY_COMPARE(m_window->pos(), QPoint(100, 100));
        for (PageId page :
             {PageId::SelectAdapter, PageId::Devices, PageId::AntiTheft, PageId::Customization}) {
            m_window->ShowPage(page);
            QWidget* shown = m_window->Page(page);
            const QPoint at = BackgroundPoint(*shown);
            QVERIFY(at.x() >= 0);
            // The events go where the window system sends them: to the widget under the
            // mouse, the page itself on its background, and on up while nobody takes them.
            QWidget* under = shown->childAt(at) != nullptr ? shown->childAt(at) : shown;
            const QPoint local = under->mapFrom(shown, at);
            const QPoint before = m_window->pos();
            const QPoint global = under->mapToGlobal(local);
            const QPoint moved = global + QPoint(30, 20);
            // Each event is made just before it is sent: events of one device share their
            // point, so a later one would change an earlier one's position.
            QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                              Qt::LeftButton, {});
            QApplication::sendEvent(under, &press);
            QMouseEvent move(QEvent::MouseMove, local + QPoint(30, 20), moved, Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(under, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, local + QPoint(30, 20), moved,
                                Qt::LeftButton, Qt::NoButton, {});
            QApplication::sendEvent(under, &release);
            // A top-level window takes its new place when the platform says so.
            QTRY_VERIFY2(m_window->pos() == before + QPoint(30, 20),
                         qPrintable(QStringLiteral("page %1 at %2,%3 moved the window by %4,%5")
                                        .arg(int(page))
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(m_window->pos().x() - before.x())
                                        .arg(m_window->pos().y() - before.y())));
        }
    }

    void aThousandDevicesReadWhole() {
        // A thousand devices succeeded; the first failed: its parameters were not sent and
        // its lock code was refused.
        AddDevices(1001);
        QVERIFY(m_store->SetParaStatus(DeviceMac(1), TransmitFail));
        QVERIFY(m_store->SetAntiTheftStatus(DeviceMac(1), LockcodeMismatch));
        for (int number = 2; number <= 1001; ++number)
            QVERIFY(m_store->SetAntiTheftStatus(DeviceMac(number), OperateSuccess));
        CDevicesControlDlg& page = DevicesPage();
        page.ShowAdapterDevices(QStringLiteral("veth0 (02:00:00:10)"));
        m_window->ShowPage(PageId::Devices);
        SaveShot(*m_window, QStringLiteral("devices-page.png"));
        QCOMPARE(page.Rows().Count(), 1001);
        QCOMPARE(page.SuccessCount(), 1000);
        QCOMPARE(page.FailCount(), 1);
        QCOMPARE(page.AdapterLabel(), QStringLiteral("NIC: veth0 (02:00:00:10)"));

        // The counts' line: every text whole on one line, in order, nothing overlapping.
        int right = 0;
        for (int id : {1193, 1194, 1195, 1196, 1198}) {
            auto* label = page.ControlAs<CTStaticGdiplus>(id);
            const int needed =
                QFontMetrics(label->DrawFont()).horizontalAdvance(label->DrawnText());
            QVERIFY2(label->width() >= needed, qPrintable(label->DrawnText()));
            QVERIFY(label->x() >= right);
            right = label->geometry().right() + 1;
        }
        QCOMPARE(page.ControlAs<CTStaticGdiplus>(1194)->DrawnText(), QStringLiteral("1000"));
        QVERIFY2(Overlaps(page, {QStringLiteral("1005/1190")}).isEmpty(),
                 qPrintable(Overlaps(page).join(u' ')));

        // Tick boxes and status images centred on the line of their row's text, the header
        // too; the sort mark after the sorted column's title, and only there.
        CGridCtrl* grid = page.Grid();
        const QImage shot = grid->viewport()->grab().toImage();
        const auto inkRows = [&](const QRect& area) {
            const QRgb back = shot.pixel(area.left() + 1, area.top() + 1);
            int top = area.bottom(), bottom = area.top(), count = 0;
            for (int y = area.top(); y < area.bottom(); ++y) // the bottom line is a grid line
                for (int x = area.left(); x <= area.right(); ++x)
                    if (shot.pixel(x, y) != back) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                        ++count;
                    }
            return std::tuple{top, bottom, count};
        };
        for (int row : {0, 1}) {
            const auto [boxTop, boxBottom, boxInk] = inkRows(grid->CellRect(row, 0));
            const auto [textTop, textBottom, textInk] = inkRows(grid->CellRect(row, 1));
            QVERIFY(boxInk > 0 && textInk > 0);
            QVERIFY2(std::abs((boxTop + boxBottom) - (textTop + textBottom)) <= 6,
                     qPrintable(QStringLiteral("row %1: box %2-%3, text %4-%5")
                                    .arg(row)
                                    .arg(boxTop)
                                    .arg(boxBottom)
                                    .arg(textTop)
                                    .arg(textBottom)));
        }
        const auto [statusTop, statusBottom, statusInk] = inkRows(grid->CellRect(1, 3));
        const QRect statusCell = grid->CellRect(1, 3);
        QVERIFY(statusInk > 0);
        QVERIFY(std::abs((statusTop + statusBottom) - (statusCell.top() + statusCell.bottom())) <=
                4);
        const auto afterTitle = [&](int column) {
            const QRect cell = grid->CellRect(0, column);
            const QFontMetrics metrics(*grid->GetCell(0, column)->GetFont());
            const int end = cell.left() + grid->GetCell(0, column)->GetMargin() +
                            metrics.horizontalAdvance(grid->GetItemText(0, column)) + 1;
            return std::get<2>(inkRows(QRect(QPoint(end, cell.top()), cell.bottomRight())));
        };
        QCOMPARE(grid->GetSortColumn(), 2);
        QVERIFY(afterTitle(2) > 10);
        QCOMPARE(afterTitle(3), 0);
        QCOMPARE(afterTitle(1), 0);

        // The failed device's status image tells why; a successful one has no tip.
        const QString why = QStringLiteral("Configuration: Transmit fail\nLogo: Wait "
                                           "operate\nAnti-Theft Protection: Lockcode mismatch");
        QCOMPARE(grid->CellTip(1, 3), why);
        QCOMPARE(grid->CellTip(2, 3), QString());
        QCOMPARE(grid->CellTip(1, 2), QString());
        const QPoint at = grid->CellRect(1, 3).center();
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), why);
    }
};

QTEST_MAIN(PageLayoutTest)
#include "PageLayoutTest.moc"
