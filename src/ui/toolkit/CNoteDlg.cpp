/*
 * A modal note box with a title, a message, an OK button and an optional Cancel button, built from
 * a dialog template whose controls it styles in its constructor. It answers kNoteOk for OK, and
 * kNoteCancel for Cancel, Close and reject. DoModal records each note in s_lastShown; while
 * answers are queued with setNextAnswer it returns the oldest one without opening the box,
 * otherwise it runs the dialog with exec.
 */
#include "ui/toolkit/CNoteDlg.h"

#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CColorLine.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTStaticGdiplus.h"
#include "ui/toolkit/WindowTranslation.h"

namespace lumicord {
namespace {
// Template number of the box and the ids of its controls within that template.
constexpr int kTemplate = 166;
constexpr int kTitle = 1131;
constexpr int kClose = 1210;
constexpr int kMessage = 1189;
constexpr int kUpperLine = 1012;
constexpr int kLowerLine = 1013;
constexpr int kCancel = 1211;
constexpr int kOk = 1194;

constexpr ColorRef kText = MakeColorRef(68, 68, 79);
constexpr ColorRef kAccent = MakeColorRef(216, 34, 40);
constexpr ColorRef kSeparator = MakeColorRef(235, 238, 237);
const QString kFace = QStringLiteral("Microsoft YaHei");
} // namespace

// Shared by every note box: queued answers are used first in, first out, one per DoModal call.
std::deque<int> CNoteDlg::s_nextAnswers;
NoteShown CNoteDlg::s_lastShown;

CNoteDlg::CNoteDlg(const QString& title, const QString& message, bool showCancel, QWidget* owner)
    : CTDialog(kTemplate, owner != nullptr ? owner : ApplicationMainWindow()), m_note{title,
                                                                                      message,
                                                                                      showCancel} {
    TranslateWindow(this);
    SetFill(MakeColorRef(248, 248, 248));
    StyleControls();
    connect(OkButton(), &QPushButton::clicked, this, [this] { done(kNoteOk); });
    connect(CancelButton(), &QPushButton::clicked, this, [this] { done(kNoteCancel); });
    connect(CloseButton(), &QPushButton::clicked, this, [this] { done(kNoteCancel); });
}

void CNoteDlg::StyleControls() {
    for (int id : {kUpperLine, kLowerLine}) {
        if (auto* line = ControlAs<CColorLine>(id))
            line->SetLineColor(kSeparator);
    }
    // Both separators are coloured, but only the upper one stays visible.
    if (QWidget* lower = Control(kLowerLine))
        lower->hide();
    if (auto* title = ControlAs<CTStaticGdiplus>(kTitle)) {
        title->SetFont(17, 600, false, false, kFace, false);
        title->SetTextColor(kText);
        title->SetText(m_note.title);
    }
    if (auto* message = ControlAs<CTStaticGdiplus>(kMessage)) {
        message->SetFont(17, 400, false, false, kFace, false);
        message->SetTextColor(kText);
        message->SetText(m_note.message);
    }
    const CSkinPaths& skin = ApplicationSkinPaths();
    if (auto* ok = OkButton()) {
        ok->SetImages(SkinFile(skin.applyBtnNormal), SkinFile(skin.applyBtnOver),
                      SkinFile(skin.applyBtnDown), SkinFile(skin.applyBtnDisable));
        ok->SetFontHeight(17);
        ok->SetFontWeight(400);
    }
    if (auto* close = CloseButton()) {
        const QString image = SkinFile(skin.btnChildClose2);
        close->SetImages(image, image, image, image);
    }
    if (auto* cancel = CancelButton()) {
        // Cancel is only hidden when not wanted; Close and reject still answer kNoteCancel.
        cancel->setVisible(m_note.showCancel);
        cancel->SetImages(SkinFile(skin.cancelBtnNormal), SkinFile(skin.cancelBtnOver),
                          SkinFile(skin.cancelBtnDown), SkinFile(skin.cancelBtnDown));
        cancel->SetTextColors(kText, kAccent, kText);
        cancel->SetFontHeight(17);
        cancel->SetFontWeight(400);
    }
}

CTButtonPicture* CNoteDlg::OkButton() const {
    return ControlAs<CTButtonPicture>(kOk);
}

CTButtonPicture* CNoteDlg::CancelButton() const {
    return ControlAs<CTButtonPicture>(kCancel);
}

CTButtonPicture* CNoteDlg::CloseButton() const {
    return ControlAs<CTButtonPicture>(kClose);
}

// Escape and closing the window arrive here; done(kNoteCancel) makes the result the same as the
// Cancel button instead of QDialog's own rejected code.
void CNoteDlg::reject() {
    done(kNoteCancel);
}

int CNoteDlg::DoModal() {
    // Recorded even when a queued answer is returned, so LastShown tells which note would have
    // appeared.
    s_lastShown = m_note;
    // Example: after setNextAnswer(kNoteOk) twice, the next two DoModal calls return kNoteOk
    // without showing anything and the third opens the box.
    if (!s_nextAnswers.empty()) {
        const int answer = s_nextAnswers.front();
        s_nextAnswers.pop_front();
        return answer;
    }
    // exec returns the code passed to done by whichever button or reject closed the box.
    return exec();
}

void CNoteDlg::setNextAnswer(int answer) {
    s_nextAnswers.push_back(answer);
}

const NoteShown& CNoteDlg::LastShown() {
    return s_lastShown;
}

} // namespace lumicord
