/*
 * Checks that the manager can open its capture device before a scan and, when it cannot, explains
 * why in a note. The message names the device and the reason, then gives a command that grants
 * capture rights to this program. The command and its lead-in depend on whether the program runs
 * from an installed location. The note is made taller so the longer message fits.
 */
#include "ui/pages/CaptureCheck.h"

#include <QCoreApplication>
#include <QWidget>

#include "link/AcTransmitManage.h"
#include "platform/CaptureRights.h"
#include "platform/InstalledProgram.h"
#include "platform/ProgramDirectory.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/QtText.h"

namespace lumicord {
namespace {
// The note's message area holds three lines; this one takes seven.
constexpr int kExtraHeight = 64;
// Control ids inside the note dialog that GrowMessage resizes or moves.
constexpr int kMessage = 1189;
constexpr int kLowerLine = 1013;
constexpr int kCancel = 1211;
constexpr int kOk = 1194;

// Makes the note `extra` pixels taller, the message area with it, the buttons below it.
void GrowMessage(CNoteDlg& note, int extra) {
    // The note grows by `extra`; the message area grows with it and the controls below shift down,
    // so they keep their gaps. Missing controls are skipped.
    note.resize(note.width(), note.height() + extra);
    if (QWidget* message = note.Control(kMessage))
        message->resize(message->width(), message->height() + extra);
    for (int id : {kLowerLine, kCancel, kOk})
        if (QWidget* control = note.Control(id))
            control->move(control->x(), control->y() + extra);
}

} // namespace

QString CaptureFailureText(const QString& device, const QString& why) {
    // Whether the program is installed picks both the advice text and the form of the rights
    // command.
    const bool installed = IsInstalledProgram(ProgramDirectory());
    const QString command = QString::fromStdString(
        CaptureRightsCommand(QCoreApplication::applicationFilePath().toStdString(), installed));
    // arg fills the translated text's lowest-numbered placeholders with the device, or "the
    // adapter" when the name is empty, and then the reason.
    return TranslateQText(QString::fromUtf8(kCaptureFailedText))
               .arg(device.isEmpty() ? TranslateQText(QStringLiteral("the adapter")) : device,
                    why) +
           QStringLiteral("\n\n") +
           TranslateQText(QString::fromUtf8(installed ? kCaptureGroupText : kCaptureSetcapText)) +
           QLatin1Char('\n') + command;
}

bool CheckCaptureUsable(const AcTransmitManage& manager, QWidget* owner) {
    std::string why;
    // On success no note is shown and the scan may go on.
    if (manager.ProbeCapture(why))
        return true;
    // The device name and reason are decoded with the local 8-bit encoding.
    const QString text = CaptureFailureText(QString::fromLocal8Bit(manager.CaptureDeviceName()),
                                            QString::fromLocal8Bit(why.c_str()));
    CNoteDlg note(TranslateQText(QStringLiteral("Note")), text, false, owner);
    GrowMessage(note, kExtraHeight);
    note.DoModal();
    return false;
}

} // namespace lumicord
