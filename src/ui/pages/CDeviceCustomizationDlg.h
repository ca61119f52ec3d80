// Page 162: customization of the devices ticked on the devices page. The user picks a logo
// (cropped when larger than the devices' logo area) and/or an XML or JSON configuration, may
// have the per-device spreadsheet generated and edit it, and applies: the sheet is read and
// checked, the devices page takes over the batch and one job per device starts.
#pragma once

#include <QRect>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/DeviceContent.h"
#include "content/SheetOpener.h"
#include "link/BatchTarget.h"
#include "ui/pages/BackgroundSheetOpener.h"
#include "ui/pages/PageId.h"
#include "ui/pages/PageServices.h"
#include "ui/pages/SelectedDevicesReceiver.h"
#include "ui/toolkit/CTDialog.h"

class QMenu;

namespace lumicord {

class CSqlManagement;
class CTButtonPicture;

// The submit modes, which are also the job kinds.
enum SubmitMode { kSubmitLogo = 1, kSubmitConfig = 2, kSubmitLogoAndConfig = 3 };

// The context menus of the two name buttons and their commands.
inline constexpr int kLogoMenu = 131;
inline constexpr int kConfigMenu = 134;
inline constexpr int kCommandEditLogo = 32786;
inline constexpr int kCommandDeleteLogo = 32785;
inline constexpr int kCommandEditConfig = 32788;
inline constexpr int kCommandDeleteConfig = 32787;

// The largest logo the devices show; a larger image goes through the crop dialog.
inline constexpr int kLogoMaxWidth = 229;
inline constexpr int kLogoMaxHeight = 51;

class CDeviceCustomizationDlg : public CTDialog, public CSelectedDevicesReceiver {
    Q_OBJECT
public:
    // `target` receives the status writes and jobs of Apply (the program's store and discovery
    // manager; tests give their own). The services' store gives the devices' reported wireless
    // values to the generated sheet (null: no sheet can be generated); their folders are where
    // the page reads the workbook template and writes its files.
    CDeviceCustomizationDlg(std::unique_ptr<CBatchTarget> target, const CPageServices& services,
                            QWidget* parent);
    ~CDeviceCustomizationDlg() override;

    // Replaces what Apply writes statuses to and starts jobs on (tests give a recorder).
    void SetBatchTarget(std::unique_ptr<CBatchTarget> target) { m_target = std::move(target); }

    // Called by the devices page before it shows this page; replaces the list.
    void SetSelectedDevices(const std::vector<std::string>& macs) override;
    const std::vector<std::string>& SelectedDevices() const { return m_content.macs; }

    // The commands of the page's buttons and menus.
    void OnCommand(int commandId);
    void OnChooseLogo();
    void OnEditLogo();
    void OnDeleteLogo();
    void OnChooseConfig();
    void OnModifyConfig();
    void OnDeleteConfig();
    void OnApply();
    void OnCancel();

    // Menu 131 or 134 as it is shown: translated afresh, on a white background.
    std::unique_ptr<QMenu> LoadNameMenu(int menuId) const;
    // Shows the name buttons that hold a name, moves the controls below them, sizes the page
    // and centres it in its parent again.
    void Relayout();

    CTButtonPicture* Button(int controlId) const;
    // The texts of the two name buttons: what Apply submits.
    QString LogoName() const;
    QString ConfigName() const;
    const std::string& LogoPath() const { return m_logoPath; }
    const DeviceContent& Content() const { return m_content; }
    int Mode() const { return m_mode; }
    // True while the spreadsheet application has the sheet open.
    bool SheetOpen() const { return m_sheetOpener.Running(); }

    // Where the page reads the workbook template (the program directory) and writes the sheet,
    // the cropped logo and the per-device files (the data folder); both end in '/'.
    std::string m_programDirectory;
    std::string m_dataFolder;
    // Opens the sheet for the user and returns when they are done; runs off the UI thread.
    SheetOpener m_opener;

signals:
    // Apply has handed the selected devices' batch over, just before its jobs start; the main
    // window delivers it to the devices page through a queued connection.
    void batchStarted();
    // Asks the main window to show another page.
    void pageRequested(PageId page);

private:
    void RecordLayout();
    void SetNameButton(int controlId, const std::string& path);
    void ClearNameButton(int controlId);
    // The crop dialog on `inputPath`; the cropped file when it ends with OK.
    std::optional<std::string> RunCrop(const std::string& inputPath);
    void ShowNote(const QString& message);
    void ShowNotes(const std::string& lines);
    bool Confirm(const QString& message);
    bool ReadSummary();
    // Opens the sheet off the UI thread with the page disabled until the user is done.
    void OpenSheetForEditing();
    void OnSheetClosed(bool opened, const std::string& note);
    bool SheetRowsAccepted();
    void ShowDevicesPage();
    void StartJobs();

    std::unique_ptr<CBatchTarget> m_target;
    CSqlManagement* m_store;
    DeviceContent m_content;
    std::string m_logoPath;
    int m_mode = kSubmitLogo;
    QRect m_pageRect;
    std::map<int, QRect> m_recorded;
    CBackgroundSheetOpener m_sheetOpener;
};

} // namespace lumicord
