/*
 * Dialog that stores the page's anti-theft fields as a new named section in the template file,
 * after reading the file afresh. An empty name, a name already used, or a file that cannot be read
 * or written keeps the dialog open with a note. Only a successful write closes it with
 * kTemplateOk. CentreOnScreen, also used by the load dialog, places a dialog in the middle of its
 * screen's available area.
 */
#include "ui/pages/CSaveTemplateDlg.h"

#include <QScreen>

#include "content/AntiTheftTemplate.h"
#include "content/CTemplateIni.h"
#include "ui/pages/AntiTheftLook.h"
#include "ui/pages/CAntiTheftProtectionDlg.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTEditGdiplus.h"
#include "ui/toolkit/CTStaticGdiplus.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/WindowTranslation.h"

namespace lumicord {
namespace {
constexpr int kTemplate = 164;
constexpr int kTitle = 1191;
constexpr int kClose = 1210;
constexpr int kNameLabel = 1192;
constexpr int kName = 1009;
constexpr int kCancel = 1211;
constexpr int kSave = 1231;
// Longest name, in characters, that the name field accepts.
constexpr int kNameLimit = 32;
} // namespace

void CentreOnScreen(QWidget& dialog) {
    // The dialog's centre is moved onto the centre of the available area. On a 1920 × 1040 area at
    // 0,0 the centre is (959, 519); a 400 × 200 dialog has its rect centre at (199, 99), so it
    // moves to (760, 420). A dialog without a screen stays where it is.
    if (const QScreen* screen = dialog.screen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
}

CSaveTemplateDlg::CSaveTemplateDlg(CAntiTheftProtectionDlg& page)
    : CTDialog(kTemplate, &page), m_page(page) {
    TranslateWindow(this);
    SetFill(MakeColorRef(255, 255, 255));
    StyleLabel(*this, kTitle, 17, 600, kLabelColor);
    StyleLabel(*this, kNameLabel, 17, 400, kLabelColor);
    ControlAs<CTStaticGdiplus>(kNameLabel)->SetAlignment(kStaticRightCentre);
    FitLabel(*this, kNameLabel);
    StyleSeparator(*this, 1012);
    StyleSeparator(*this, 1013);
    StyleCloseButton(Button(kClose));
    StyleCancelButton(Button(kCancel));
    StyleApplyButton(Button(kSave));
    AttachField(*this, kName, kNameLimit);
    connect(Button(kSave), &QPushButton::clicked, this, &CSaveTemplateDlg::OnSave);
    connect(Button(kCancel), &QPushButton::clicked, this, [this] { done(kTemplateCancel); });
    connect(Button(kClose), &QPushButton::clicked, this, [this] { done(kTemplateCancel); });
}

CTEditGdiplus* CSaveTemplateDlg::NameEdit() const {
    return ControlAs<CTEditGdiplus>(kName);
}

CTButtonPicture* CSaveTemplateDlg::Button(int controlId) const {
    return ControlAs<CTButtonPicture>(controlId);
}

int CSaveTemplateDlg::DoModal() {
    CentreOnScreen(*this);
    // The name field has focus when the dialog opens, so the user can type at once.
    if (CTEditGdiplus* name = NameEdit())
        name->setFocus();
    return exec();
}

void CSaveTemplateDlg::Refuse(const QString& message) {
    // The note is modal; afterwards focus goes back to the name field, and the dialog stays open
    // for another try.
    CNoteDlg note(TranslateQText(QStringLiteral("Note")), TranslateQText(message), false, this);
    note.DoModal();
    if (CTEditGdiplus* name = NameEdit())
        name->setFocus();
}

void CSaveTemplateDlg::OnSave() {
    const std::string path = m_page.m_templatePath;
    // The file is read on each save, so the duplicate check sees sections added since the dialog
    // opened.
    CTemplateIni ini;
    if (!ini.LoadFile(path))
        return Refuse(QString::fromStdString(ini.ErrorText()));
    const QString name = NameEdit() != nullptr ? NameEdit()->text() : QString();
    // Only an entirely empty name is refused; the name is not trimmed, so blanks alone pass.
    if (name.isEmpty())
        return Refuse(QStringLiteral("Please enter the Template Name!"));
    const std::string section = name.toStdString();
    for (const std::string& existing : ini.SectionNames()) {
        // Comparison is exact and case-sensitive, so names differing only in case or blanks are
        // both kept.
        if (existing == section) {
            // The field is cleared so the user types a new name rather than edit the taken one.
            NameEdit()->SetRealText(QString());
            return Refuse(QStringLiteral("The name ") + name +
                          QStringLiteral(" has already exists.Please re-enter!"));
        }
    }
    // The new section is added to the copy in memory; the file changes only at SaveFile.
    StoreTemplate(ini, section, m_page.Fields());
    // A template that was not written is not reported as saved.
    if (!ini.SaveFile(path))
        return Refuse(QString::fromStdString(ini.ErrorText()));
    done(kTemplateOk);
}

} // namespace lumicord
