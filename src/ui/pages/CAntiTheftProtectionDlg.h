// Page 163: the anti-theft protection of the devices ticked on the devices page. The user
// enters a lock code, flips the protection switch and, with it on, an AC name and two DNS
// servers; Apply checks them, asks, hands the batch to the devices page and starts one
// anti-theft job per device. Two buttons save these fields as a template and load one back.
#pragma once

#include <QRect>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/AntiTheftFields.h"
#include "link/BatchTarget.h"
#include "ui/pages/PageId.h"
#include "ui/pages/SelectedDevicesReceiver.h"
#include "ui/toolkit/CTDialog.h"

namespace lumicord {

class CTButtonPicture;
class CTEditGdiplus;

class CAntiTheftProtectionDlg : public CTDialog, public CSelectedDevicesReceiver {
    Q_OBJECT
public:
    // `target` receives the status writes and jobs of Apply (the program's store and
    // discovery manager; tests give their own). The templates are saved in `dataFolder`.
    CAntiTheftProtectionDlg(std::unique_ptr<CBatchTarget> target, const std::string& dataFolder,
                            QWidget* parent);
    ~CAntiTheftProtectionDlg() override;

    // Called by the devices page before it shows this page; replaces the list.
    void SetSelectedDevices(const std::vector<std::string>& macs) override;
    const std::vector<std::string>& SelectedDevices() const { return m_selected; }

    // The edits and the switch as Apply reads them (a DNS edit showing its hint gives it).
    AntiTheftFields Fields() const;
    // Writes the fields into the edits as real text (what loading a template does); an empty
    // DNS value shows the field's hint, so the optional field still passes.
    void SetFields(const AntiTheftFields& fields);
    bool SwitchOn() const { return m_switchOn; }

    // The commands of the page's buttons.
    void OnApply();
    void OnCancel();
    void OnSwitch();
    void OnLoadTemplate();
    void OnSaveTemplate();

    bool ValidateInputs();
    void RelayoutForSwitch();

    CTEditGdiplus* Field(AntiTheftField field) const;
    CTButtonPicture* Button(int controlId) const;

    // The name of the template last loaded; the load dialog selects it.
    QString m_templateName;
    // The template file: IniTemplate/Config.ini in the data folder.
    std::string m_templatePath;

signals:
    // Apply has handed the selected devices' batch over, just before its jobs start; the main
    // window delivers it to the devices page through a queued connection.
    void batchStarted();
    // Asks the main window to show another page.
    void pageRequested(PageId page);

private:
    void StyleControls();
    void RecordLayout();
    void ShowDevicesPage();

    std::unique_ptr<CBatchTarget> m_target;
    std::vector<std::string> m_selected;
    bool m_switchOn = true;
    QRect m_pageRect;
    std::map<int, QRect> m_recorded; // the moving controls' rectangles with the switch on
};

} // namespace lumicord
