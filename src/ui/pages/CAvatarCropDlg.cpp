/*
 * Loads the chosen logo into a preview control, lets the user rotate, reset and crop it, and saves
 * the crop into the data folder. The constructor does all the setup in a fixed order: translate,
 * style, attach the preview, wire the buttons, load the image, then set the title. DoModal centres
 * the dialog and warns when loading failed. A successful Apply records m_outputPath and ends with
 * kCropOk; every other way out ends with kCropCancel.
 */
#include "ui/pages/CAvatarCropDlg.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>

#include "content/LogoOutputName.h"
#include "platform/LocalClock.h"
#include "ui/pages/AntiTheftLook.h"
#include "ui/pages/CImagePreviewCtrl.h"
#include "ui/pages/CSaveTemplateDlg.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTStaticGdiplus.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/WindowTranslation.h"

namespace lumicord {
namespace {
constexpr int kTemplate = 167;
constexpr int kTitle = 1131;
constexpr int kClose = 1210;
constexpr int kPreview = 1195;
constexpr int kHint = 1189;
constexpr int kCancel = 1211;
constexpr int kApply = 1212;
constexpr int kRotate = 1004;
constexpr int kReset = 1005;
// Hint font heights FitHint tries, counting down from kHintHeight to kHintMinHeight inclusive: 16,
// 15, 14, 13, 12.
constexpr int kHintHeight = 16;
constexpr int kHintMinHeight = 12;
// "%s" is replaced with QString::replace rather than arg(), so the marker must survive translation
// unchanged.
const QString kTitleText = QStringLiteral("Image Cropping - [%s]");
const QString kSaveFailed = QStringLiteral("The cropped image could not be saved to %s");
} // namespace

// Untranslated on purpose; each caller passes it through TranslateQText when it shows it.
QString LogoLoadFailedText() {
    return QStringLiteral("Image loading failed!Please confirm that the file format is correct "
                          "(supports PNG / JPG / BMP).");
}

CAvatarCropDlg::CAvatarCropDlg(const std::string& inputPath, const std::string& dataFolder,
                               QWidget* parent)
    : CTDialog(kTemplate, parent), m_inputPath(inputPath), m_dataFolder(dataFolder) {
    TranslateWindow(this);
    SetFill(MakeColorRef(255, 255, 255));
    StyleControls();
    auto* preview = AttachControl(kPreview, new CImagePreviewCtrl(this));

    connect(Button(kApply), &QPushButton::clicked, this, &CAvatarCropDlg::OnApply);
    // Cancel and the close button end the dialog the same way, so neither can produce kCropOk.
    connect(Button(kCancel), &QPushButton::clicked, this, [this] { done(kCropCancel); });
    connect(Button(kClose), &QPushButton::clicked, this, [this] { done(kCropCancel); });
    connect(Button(kRotate), &QPushButton::clicked, preview, &CImagePreviewCtrl::RotateImage);
    // Reset reloads the file from the preview's own path, which drops any rotation done since the
    // load.
    connect(Button(kReset), &QPushButton::clicked, this,
            [this] { Preview()->LoadImage(Preview()->ImagePath()); });

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A missing preview counts as a failed load, so m_loaded is false and the buttons below stay
    // disabled.
    m_loaded = preview != nullptr && preview->LoadImage(QFile::decodeName(inputPath.c_str()));
    QGuiApplication::restoreOverrideCursor();
    // After a failed load only Cancel and Close stay usable, so Apply can never run without an
    // image.
    for (int id : {kApply, kRotate, kReset})
        Button(id)->setEnabled(m_loaded);
    // The file's name goes into the title either way, so the user sees which file was meant.
    const QString name = QFile::decodeName(FileNamePart(inputPath).c_str());
    ControlAs<CTStaticGdiplus>(kTitle)->SetText(
        TranslateQText(kTitleText).replace(QStringLiteral("%s"), name));
    // Runs last so the rounded mask matches the dialog's final geometry.
    SetRoundCorners(this, rect());
}

void CAvatarCropDlg::StyleControls() {
    // The language file holds one line per key, so the two-line hint is translated by line.
    auto* hint = ControlAs<CTStaticGdiplus>(kHint);
    // For example, a hint "A\nB" is translated as "A" and "B" separately, then joined again with
    // the newline.
    QStringList lines = hint->DrawnText().split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = TranslateQText(line);
    hint->SetText(lines.join(QLatin1Char('\n')));
    StyleLabel(*this, kTitle, 17, 600, kLabelColor);
    ControlAs<CTStaticGdiplus>(kTitle)->SetAlignment(kStaticLeftTop);
    FitHint();
    StyleSeparator(*this, 1012);
    StyleSeparator(*this, 1013);
    StyleCloseButton(Button(kClose));
    StyleCancelButton(Button(kCancel));
    StyleApplyButton(Button(kApply));
}

void CAvatarCropDlg::FitHint() {
    // The table was laid out for a narrower face than the stand-in font: below the table's
    // height, the largest that keeps each line unbroken within the view's width.
    auto* hint = ControlAs<CTStaticGdiplus>(kHint);
    hint->SetAlignment(kStaticLeftTop);
    const QStringList lines = hint->DrawnText().split(QLatin1Char('\n'));
    // Stops at the first height whose widest line fits the control's width; if 14 fits, 16 and 15
    // are tried and 14 stays. If no height fits, the last style applied, 12, is kept.
    for (int height = kHintHeight; height >= kHintMinHeight; --height) {
        StyleLabel(*this, kHint, height, 400, kHintColor);
        const QFontMetrics metrics(hint->DrawFont());
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        if (widest <= hint->width())
            break;
    }
    // Resizes the label around the font that was chosen.
    FitLabel(*this, kHint);
}

CImagePreviewCtrl* CAvatarCropDlg::Preview() const {
    return ControlAs<CImagePreviewCtrl>(kPreview);
}

CTButtonPicture* CAvatarCropDlg::Button(int controlId) const {
    return ControlAs<CTButtonPicture>(controlId);
}

int CAvatarCropDlg::DoModal() {
    CentreOnScreen(*this);
    // When the load succeeded, the dialog just runs through exec().
    if (!m_loaded) {
        // Shown modal first so that the note sits over it; exec() keeps it modal.
        setWindowModality(Qt::ApplicationModal);
        show();
        ShowNote(TranslateQText(LogoLoadFailedText()));
    }
    return exec();
}

void CAvatarCropDlg::reject() {
    // Closing the window is a Cancel (Escape never gets here: the dialog ignores it).
    done(kCropCancel);
}

void CAvatarCropDlg::ShowNote(const QString& text) {
    CNoteDlg note(TranslateQText(QStringLiteral("Note")), text, false, this);
    note.DoModal();
}

void CAvatarCropDlg::OnApply() {
    CImagePreviewCtrl* preview = Preview();
    if (preview == nullptr || !preview->HasImage())
        return;
    // The clock is read at Apply time, so each Apply gets its own output name.
    const std::string path = m_dataFolder + LogoOutputName(m_inputPath, ReadLocalTime());
    const QString target = QFile::decodeName(path.c_str());
    QString reason;
    // SaveCrop fills `reason`, and the note shows it in parentheses after the translated path
    // message.
    if (!preview->SaveCrop(target, reason)) {
        ShowNote(TranslateQText(kSaveFailed).replace(QStringLiteral("%s"), target) +
                 QStringLiteral("\n(") + reason + QLatin1Char(')'));
        return;
    }
    m_outputPath = path;
    done(kCropOk);
}

} // namespace lumicord
