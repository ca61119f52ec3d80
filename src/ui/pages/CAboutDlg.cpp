/*
 * Builds the About dialog from template 100. It translates the window, sets the program icon as
 * the window icon and as a 32-pixel picture, writes the program version into the version label,
 * turns every static label black and lets the plain OK button accept the dialog.
 */
#include "ui/pages/CAboutDlg.h"

#include <QIcon>
#include <QLabel>

#include "platform/ProgramVersion.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTStaticGdiplus.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/WindowTranslation.h"

namespace lumicord {
namespace {
constexpr int kTemplate = 100;
constexpr int kIcon = 1000;
constexpr int kVersion = 1100;
constexpr int kOk = 1;
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CTDialog(kTemplate, parent) {
    TranslateWindow(this);
    const QIcon icon(QStringLiteral(":/icons/lumicord.png"));
    setWindowIcon(icon);
    if (auto* picture = ControlAs<QLabel>(kIcon))
        picture->setPixmap(icon.pixmap(32, 32));
    if (auto* version = ControlAs<CTStaticGdiplus>(kVersion))
        version->SetText(
            TranslateQText(QStringLiteral("Application，%1 版")).arg(ProgramVersion()));
    for (auto* label : findChildren<CTStaticGdiplus*>())
        label->SetTextColor(0x000000);
    if (auto* ok = ControlAs<CTButtonPicture>(kOk)) {
        ok->SetPlain(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
}

} // namespace lumicord
