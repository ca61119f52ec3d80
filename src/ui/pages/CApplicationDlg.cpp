/*
 * Hosts the program's main window, an 817 by 540 fixed-size dialog. It creates four pages as
 * children at fixed places, keeps them hidden and shows one at a time through ShowPage, which also
 * picks the background picture and the visible title buttons. The pages reach the window only
 * through signals wired in ConnectPages: requests for another page, the end of the adapter scan,
 * devices handed over to a page, and batch starts queued to the devices page. A tray icon and its
 * menu can show the window again or exit. A close from the desktop is refused until a confirmation
 * has set m_ending.
 */
#include "ui/pages/CApplicationDlg.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>

#include "link/BatchTarget.h"
#include "ui/pages/CAboutDlg.h"
#include "ui/pages/CAntiTheftProtectionDlg.h"
#include "ui/pages/CDeviceCustomizationDlg.h"
#include "ui/pages/CDevicesControlDlg.h"
#include "ui/pages/CEmptyPageDlg.h"
#include "ui/pages/CSelectAdapterDlg.h"
#include "ui/pages/SelectedDevicesReceiver.h"
#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/WindowTranslation.h"

namespace lumicord {
namespace {
constexpr int kTemplate = 102;
constexpr int kMinimise = 1002;
constexpr int kClose = 1210;
// This size is used both for setFixedSize and for centring the window on the primary screen.
constexpr QSize kWindowSize(817, 540);
const QString kAboutItem = QStringLiteral("关于 Application(&A)...");

// The index in kPageSlots is also the index in m_pages; Page finds a page by matching this id.
struct PageSlot {
    PageId id;
    QPoint position;
};
// Creation order of the pages, with their places in the main window.
constexpr std::array<PageSlot, 4> kPageSlots{{
    {PageId::SelectAdapter, {247, 126}},
    {PageId::Devices, {0, 48}},
    {PageId::AntiTheft, {198, 57}},
    {PageId::Customization, {200, 142}},
}};

QIcon ApplicationIcon() {
    return QIcon(QStringLiteral(":/icons/lumicord.png"));
}

} // namespace

// Delegates with default-constructed services, so CreatePage builds the real pages only if those
// services report Valid.
CApplicationDlg::CApplicationDlg(QWidget* parent) : CApplicationDlg(CPageServices{}, parent) {}

CApplicationDlg::CApplicationDlg(const CPageServices& services, QWidget* parent)
    : CTDialog(kTemplate, parent), m_services(services) {
    setWindowIcon(ApplicationIcon());
    setWindowTitle(QStringLiteral("Lumicord"));
    TranslateWindow(this);
    SetFill(ApplicationSettings().childBkColor);
    SetDragEnabled(true);
    setFixedSize(kWindowSize);
    // The buttons are set up before the pages, because ShowPage at the end of the constructor uses
    // the close and minimise buttons.
    SetUpButtons();
    SetUpTrayIcon();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), kWindowSize);
        // The frame is centred in the screen's available area; an area of 1920 by 1040 at the
        // origin puts the top-left at 551, 250.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    CreatePages();
    ShowPage(PageId::SelectAdapter);
}

CApplicationDlg::~CApplicationDlg() = default;

void CApplicationDlg::SetUpButtons() {
    const CSkinPaths& skin = ApplicationSkinPaths();
    CTButtonPicture* minimise = MinimiseButton();
    CTButtonPicture* close = CloseButton();
    minimise->setGeometry(763, 16, 16, 16);
    close->setGeometry(784, 16, 16, 16);
    minimise->setToolTip(TranslateQText(QStringLiteral("Min")));
    close->setToolTip(TranslateQText(QStringLiteral("Close")));
    minimise->SetImages(SkinFile(skin.btnMinNormal), SkinFile(skin.btnMinOver),
                        SkinFile(skin.btnMinDown), SkinFile(skin.btnMinDown));
    // The window starts with the plain close picture, and ShowPage switches to the adapter-page
    // one.
    SetCloseImages(false);
    connect(minimise, &QPushButton::clicked, this, &CApplicationDlg::OnMinimise);
    connect(close, &QPushButton::clicked, this, &CApplicationDlg::ConfirmExitFromCloseButton);
}

// Only the normal-state picture differs between the adapter page and the other pages; hover and
// pressed pictures are shared.
void CApplicationDlg::SetCloseImages(bool adapterPageSet) {
    const CSkinPaths& skin = ApplicationSkinPaths();
    const std::string& normal = adapterPageSet ? skin.btnCloseNormal2 : skin.btnCloseNormal;
    CloseButton()->SetImages(SkinFile(normal), SkinFile(skin.btnCloseOver),
                             SkinFile(skin.btnCloseDown), SkinFile(skin.btnCloseDown));
}

void CApplicationDlg::SetUpTrayIcon() {
    m_trayIcon = new QSystemTrayIcon(ApplicationIcon(), this);
    m_trayIcon->setToolTip(TranslateQText(QStringLiteral("Lumicord")));
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &CApplicationDlg::OnTrayActivated);
    // The icon is always created but shown only where a notification area exists; OnMinimise
    // checks the same before hiding the window.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_trayIcon->show();
}

void CApplicationDlg::CreatePages() {
    for (std::size_t i = 0; i < kPageSlots.size(); ++i) {
        QWidget* page = CreatePage(kPageSlots[i].id);
        // Each page is raised above the window's own controls, then kept hidden until ShowPage
        // picks it.
        page->move(kPageSlots[i].position);
        page->raise();
        page->hide();
        m_pages[i] = page;
    }
    ConnectPages();
}

QWidget* CApplicationDlg::CreatePage(PageId pageId) {
    // Every real page needs valid services. The anti-theft and customization pages each get their
    // own CLinkBatchTarget over the shared store and manager.
    if (m_services.Valid() && pageId == PageId::SelectAdapter)
        return new CSelectAdapterDlg(m_services, this);
    if (m_services.Valid() && pageId == PageId::Devices)
        return new CDevicesControlDlg(m_services, this);
    if (m_services.Valid() && pageId == PageId::AntiTheft)
        return new CAntiTheftProtectionDlg(
            std::make_unique<CLinkBatchTarget>(*m_services.store, *m_services.manager),
            m_services.dataFolder, this);
    if (m_services.Valid() && pageId == PageId::Customization)
        return new CDeviceCustomizationDlg(
            std::make_unique<CLinkBatchTarget>(*m_services.store, *m_services.manager), m_services,
            this);
    // Any id without a real page gets an empty page, which can still request other pages; with
    // invalid services, this covers all four.
    return new CEmptyPageDlg(pageId, this);
}

void CApplicationDlg::ConnectPages() {
    // qobject_cast gives null for an empty page, so these connections are made only for real
    // pages.
    if (auto* antiTheft = qobject_cast<CAntiTheftProtectionDlg*>(Page(PageId::AntiTheft)))
        connect(antiTheft, &CAntiTheftProtectionDlg::pageRequested, this,
                &CApplicationDlg::ShowPage);
    if (auto* customization = qobject_cast<CDeviceCustomizationDlg*>(Page(PageId::Customization)))
        connect(customization, &CDeviceCustomizationDlg::pageRequested, this,
                &CApplicationDlg::ShowPage);
    // Empty pages may fill any slot, so all of them are scanned for their pageRequested signal.
    for (QWidget* page : m_pages)
        if (auto* empty = qobject_cast<CEmptyPageDlg*>(page))
            connect(empty, &CEmptyPageDlg::pageRequested, this, &CApplicationDlg::ShowPage);
    if (CSelectAdapterDlg* adapters = SelectAdapterPage())
        connect(adapters, &CSelectAdapterDlg::scanFinished, this,
                &CApplicationDlg::ShowScannedDevices);
    CDevicesControlDlg* devices = DevicesPage();
    // Without a real devices page, none of the hand-over or batch-start connections are made.
    if (devices == nullptr)
        return;
    connect(devices, &CDevicesControlDlg::devicesHandedOver, this,
            &CApplicationDlg::HandOverDevices);
    connect(devices, &CDevicesControlDlg::adapterChangeRequested, this,
            &CApplicationDlg::ShowAdapterPageAgain);
    // Queued: the devices page takes the batch over after the page that started it has shown
    // it and started the jobs.
    if (auto* antiTheft = qobject_cast<CAntiTheftProtectionDlg*>(Page(PageId::AntiTheft)))
        connect(antiTheft, &CAntiTheftProtectionDlg::batchStarted, devices,
                &CDevicesControlDlg::OnBatchStart, Qt::QueuedConnection);
    if (auto* customization = qobject_cast<CDeviceCustomizationDlg*>(Page(PageId::Customization)))
        connect(customization, &CDeviceCustomizationDlg::batchStarted, devices,
                &CDevicesControlDlg::OnBatchStart, Qt::QueuedConnection);
}

// The target page is shown before it gets the MAC list; a page that is not a
// CSelectedDevicesReceiver is only shown.
void CApplicationDlg::HandOverDevices(PageId pageId, const std::vector<std::string>& macs) {
    ShowPage(pageId);
    if (auto* receiver = dynamic_cast<CSelectedDevicesReceiver*>(Page(pageId)))
        receiver->SetSelectedDevices(macs);
}

void CApplicationDlg::ShowAdapterPageAgain() {
    SetBackgroundImage(SkinFile(ApplicationSkinPaths().mainBkPng));
    // The adapter list is refreshed before the page is shown again.
    if (CSelectAdapterDlg* adapters = SelectAdapterPage())
        adapters->RefreshAdapterList();
    ShowPage(PageId::SelectAdapter);
}

void CApplicationDlg::ShowScannedDevices(const QString& adapterText) {
    ShowPage(PageId::Devices);
    if (CDevicesControlDlg* devices = DevicesPage())
        devices->ShowAdapterDevices(adapterText);
}

CSelectAdapterDlg* CApplicationDlg::SelectAdapterPage() const {
    return qobject_cast<CSelectAdapterDlg*>(Page(PageId::SelectAdapter));
}

CDevicesControlDlg* CApplicationDlg::DevicesPage() const {
    return qobject_cast<CDevicesControlDlg*>(Page(PageId::Devices));
}

// A linear search over the four slots; null for an id not in kPageSlots.
QWidget* CApplicationDlg::Page(PageId pageId) const {
    for (std::size_t i = 0; i < kPageSlots.size(); ++i) {
        if (kPageSlots[i].id == pageId)
            return m_pages[i];
    }
    return nullptr;
}

CTButtonPicture* CApplicationDlg::MinimiseButton() const {
    return ControlAs<CTButtonPicture>(kMinimise);
}

CTButtonPicture* CApplicationDlg::CloseButton() const {
    return ControlAs<CTButtonPicture>(kClose);
}

void CApplicationDlg::ShowPage(PageId pageId) {
    // Every page is hidden first, so only the chosen one is left visible.
    for (QWidget* page : m_pages)
        page->hide();
    const CSkinPaths& skin = ApplicationSkinPaths();
    QWidget* shown = nullptr;
    // Any id other than Devices, Customization and AntiTheft shows the adapter page.
    switch (pageId) {
    case PageId::Devices:
        SetCloseImages(false);
        MinimiseButton()->show();
        CloseButton()->show();
        SetBackgroundImage(SkinFile(skin.mainBkJpg));
        shown = Page(PageId::Devices);
        break;
    case PageId::Customization:
    case PageId::AntiTheft:
        SetCloseImages(false);
        // The window's minimise and close buttons are hidden on these two pages; the anti-theft
        // page leaves through its own close and cancel buttons.
        MinimiseButton()->hide();
        CloseButton()->hide();
        SetBackgroundImage(SkinFile(skin.mainBk3Jpg));
        shown = Page(pageId);
        break;
    default:
        SetBackgroundImage(SkinFile(skin.mainBkPng));
        SetCloseImages(true);
        MinimiseButton()->hide();
        shown = Page(PageId::SelectAdapter);
        break;
    }
    shown->show();
    if (pageId == PageId::AntiTheft) {
        // The lock code field is the page's first text field.
        if (auto* field = shown->findChild<QLineEdit*>())
            field->setFocus();
        else
            shown->setFocus();
    }
}

void CApplicationDlg::ShowFromTray(bool toForeground) {
    // A minimised window is restored; a window hidden by OnMinimise is just shown.
    if (isMinimized())
        showNormal();
    else
        show();
    // Only a double-click on the icon raises and activates here; Show Utility from the menu passes
    // false.
    if (toForeground) {
        raise();
        activateWindow();
    }
}

std::unique_ptr<QMenu> CApplicationDlg::LoadTrayMenu() {
    auto menu = std::make_unique<QMenu>();
    // The items carry their command ids as data, so OnCommand serves both this menu and the
    // window's context menu.
    menu->addAction(QStringLiteral("Show Utility"))->setData(kCommandShowUtility);
    menu->addAction(QStringLiteral("Exit"))->setData(kCommandExit);
    TranslateMenu(menu.get());
    return menu;
}

void CApplicationDlg::OnTrayActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick) {
        ShowFromTray(true);
    } else if (reason == QSystemTrayIcon::Context) {
        const auto menu = LoadTrayMenu();
        raise();
        activateWindow();
        // exec blocks until the menu closes; a dismissed menu returns null and runs no command.
        if (QAction* chosen = menu->exec(QCursor::pos()))
            OnCommand(chosen->data().toInt());
    }
}

void CApplicationDlg::OnCommand(int commandId) {
    if (commandId == kCommandShowUtility) {
        ShowFromTray(false);
    } else if (commandId == kCommandExit) {
        ConfirmExitFromTray();
    } else if (commandId >= kCommandAbout && commandId <= 31) {
        CAboutDlg about(this);
        about.exec();
    }
}

void CApplicationDlg::OnMinimise() {
    // Without a notification area a hidden window could never be reached again.
    if (QSystemTrayIcon::isSystemTrayAvailable() && m_trayIcon->isVisible())
        hide();
    else
        showMinimized();
}

bool CApplicationDlg::ConfirmExit(const QString& title, const QString& message) {
    CNoteDlg note(TranslateQText(title), TranslateQText(message), true, this);
    if (note.DoModal() != kNoteOk)
        return false;
    // With m_ending set, closeEvent accepts any later close request without asking again.
    m_ending = true;
    done(QDialog::Accepted);
    return true;
}

void CApplicationDlg::ConfirmExitFromCloseButton() {
    ConfirmExit(QStringLiteral("Confirm Exit"),
                QStringLiteral("Are you sure you want to exit Lumicord?"));
}

void CApplicationDlg::ConfirmExitFromTray() {
    ConfirmExit(QStringLiteral("Note"), QStringLiteral("Are you sure close program?"));
}

void CApplicationDlg::closeEvent(QCloseEvent* event) {
    // A close request from the desktop asks like the close button does.
    if (m_ending) {
        event->accept();
        return;
    }
    // The event is ignored so the window stays; if the user agrees, ConfirmExit ends the dialog
    // through done.
    event->ignore();
    ConfirmExitFromCloseButton();
}

void CApplicationDlg::contextMenuEvent(QContextMenuEvent* event) {
    // The window's system menu: the desktop shows none for a borderless window.
    QMenu menu;
    // The single item's caption is translated before use, and its data is kCommandAbout, which
    // OnCommand maps to the About box.
    menu.addAction(TranslateQText(kAboutItem))->setData(kCommandAbout);
    if (QAction* chosen = menu.exec(event->globalPos()))
        OnCommand(chosen->data().toInt());
}

} // namespace lumicord
