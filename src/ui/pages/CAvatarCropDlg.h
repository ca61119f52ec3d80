// Dialog 167: crops a logo larger than the device's logo area to 229 x 51 pixels (a smaller
// one is shown with a notice and saved at its own size) and writes it as JPEG under
// ModifyPicture/ in the data folder.
#pragma once

#include <string>

#include "ui/toolkit/CTDialog.h"

namespace lumicord {

class CImagePreviewCtrl;
class CTButtonPicture;

inline constexpr int kCropOk = 1;
inline constexpr int kCropCancel = 2;

// The note's text (untranslated) when a logo cannot be loaded; the page shows it too.
QString LogoLoadFailedText();

class CAvatarCropDlg : public CTDialog {
    Q_OBJECT
public:
    // Loads `inputPath` at once; DoModal tells the user when it could not be loaded. The crop
    // is saved under `dataFolder` (ending in '/').
    CAvatarCropDlg(const std::string& inputPath, const std::string& dataFolder, QWidget* parent);

    // Runs the dialog centred on the screen: kCropOk only after a successful Apply, else
    // kCropCancel.
    int DoModal();
    // Empty until Apply succeeded; then the JPEG written.
    const std::string& OutputPath() const { return m_outputPath; }
    CImagePreviewCtrl* Preview() const;
    CTButtonPicture* Button(int controlId) const;
    // Saves the crop as dataFolder + "ModifyPicture/<stem>-hh-mm-ss<ext>" and ends the
    // dialog with kCropOk; a failed save shows a note naming the path and keeps it open.
    void OnApply();

public slots:
    void reject() override;

private:
    void StyleControls();
    void FitHint();
    void ShowNote(const QString& text);

    std::string m_inputPath;
    std::string m_outputPath;
    std::string m_dataFolder;
    bool m_loaded = false;
};

} // namespace lumicord
