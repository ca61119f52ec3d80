// The program's one top-level window: a borderless skinned window that holds the four pages
// and shows one at a time, with the minimise-to-tray and close buttons, the tray icon with
// its menu, and the exit confirmations.
#pragma once

#include <QSystemTrayIcon>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ui/pages/PageId.h"
#include "ui/pages/PageServices.h"
#include "ui/toolkit/CTDialog.h"

class QMenu;

namespace lumicord {

class CDevicesControlDlg;
class CSelectAdapterDlg;
class CTButtonPicture;

inline constexpr int kCommandShowUtility = 32781;
inline constexpr int kCommandExit = 32782;
inline constexpr int kCommandAbout = 16;

class CApplicationDlg : public CTDialog {
    Q_OBJECT
public:
    // Without services (a window on its own) the adapter and devices slots hold empty pages.
    explicit CApplicationDlg(QWidget* parent = nullptr);
    explicit CApplicationDlg(const CPageServices& services, QWidget* parent = nullptr);
    ~CApplicationDlg() override;

    // Makes one page the visible one; any other value shows the adapter page.
    void ShowPage(PageId pageId);
    QWidget* Page(PageId pageId) const;
    CSelectAdapterDlg* SelectAdapterPage() const;
    CDevicesControlDlg* DevicesPage() const;

    CTButtonPicture* MinimiseButton() const;
    CTButtonPicture* CloseButton() const;
    QSystemTrayIcon* TrayIcon() const { return m_trayIcon; }

    // A click on the tray icon: a double click shows the window, the context click its menu.
    void OnTrayActivated(QSystemTrayIcon::ActivationReason reason);
    // The tray menu as it is shown: menu 132's first submenu, translated afresh.
    std::unique_ptr<QMenu> LoadTrayMenu();
    void OnCommand(int commandId);
    void OnMinimise();
    // Exit confirmation A (close button) and B (tray menu "Exit"); OK ends the window.
    void ConfirmExitFromCloseButton();
    void ConfirmExitFromTray();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SetUpButtons();
    void SetUpTrayIcon();
    void CreatePages();
    // The pages' requests for another page, the devices they hand over, and the batches the
    // customization and anti-theft pages start, which the devices page follows.
    void ConnectPages();
    void HandOverDevices(PageId pageId, const std::vector<std::string>& macs);
    void ShowAdapterPageAgain();
    void ShowScannedDevices(const QString& adapterText);
    QWidget* CreatePage(PageId pageId);
    void SetCloseImages(bool adapterPageSet);
    void ShowFromTray(bool toForeground);
    bool ConfirmExit(const QString& title, const QString& message);

    CPageServices m_services;
    std::array<QWidget*, 4> m_pages{}; // in the order 160, 161, 163, 162
    QSystemTrayIcon* m_trayIcon = nullptr;
    bool m_ending = false;
};

} // namespace lumicord
