/*
 * Runs the anti-theft page. The constructor styles the template's controls, records their
 * switch-on rectangles and then lays the page out for the current switch state. RelayoutForSwitch
 * handles the switch-dependent layout: it restores every recorded rectangle before moving controls
 * up for the switch-off layout, so repeated calls never drift. Fields and SetFields convert
 * between the edits and AntiTheftFields, mapping DNS edits left empty or showing their hint to
 * kDnsHint and back. OnApply validates, confirms, builds one command, signals batchStarted, asks
 * for the devices page and starts the jobs; the template buttons hide the page while their modal
 * dialog runs.
 */
#include "ui/pages/CAntiTheftProtectionDlg.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <algorithm>

#include "content/AntiTheftCommand.h"
#include "content/AntiTheftTemplate.h"
#include "content/AntiTheftValidation.h"
#include "link/AntiTheftApply.h"
#include "ui/pages/AntiTheftLook.h"
#include "ui/pages/CLoadTemplateDlg.h"
#include "ui/pages/CSaveTemplateDlg.h"
#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTEditGdiplus.h"
#include "ui/toolkit/CTStaticGdiplus.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/WindowTranslation.h"

namespace lumicord {
namespace {

constexpr int kTemplate = 163;
constexpr int kTitle = 1214;
constexpr int kClose = 1210;
constexpr int kUpperLine = 1012;
constexpr int kLowerLine = 1013;
constexpr int kLoadTemplate = 1188;
constexpr int kSaveTemplate = 1231;
constexpr int kExplanation = 1219;
constexpr int kSwitchLabel = 1220;
constexpr int kSwitch = 1213;
constexpr int kAcNameLabel = 1222;
constexpr int kPrimaryDnsLabel = 1224;
constexpr int kCancel = 1211;
constexpr int kApply = 1212;

// The page height with the switch off; with it on, the page keeps the size recorded from the
// template.
constexpr int kPageHeightOff = 278;
// How far up the switch label and switch move once the rows above them are hidden.
constexpr int kSwitchRowLift = 25;
// With the switch off the separator follows the switch row at this distance, and the buttons
// follow the separator as they do with the switch on.
constexpr int kLowerLineBelowSwitchRow = 9;

// The rows shown only with the switch on: confirm lock code, AC name and both DNS.
constexpr int kSwitchOnRows[] = {1217, 1218, 1010, 1222, 1223, 1228, 1224, 1229, 1225, 1230};
// The controls whose rectangles RecordLayout saves and RelayoutForSwitch restores, then moves for
// the switch-off layout.
constexpr int kMovingControls[] = {kExplanation, kSwitchLabel, kSwitch,
                                   kLowerLine,   kCancel,      kApply};
constexpr int kLabels[] = {1215, 1217, 1220, 1222, 1224, 1225};
constexpr int kMarks[] = {1216, 1218, 1223};
// Pairs of mark id and label id. When a right-aligned label widens leftwards, its mark moves by
// the same amount.
constexpr std::pair<int, int> kMarkedLabels[] = {{1216, 1215}, {1218, 1217}, {1223, 1222}};
constexpr int kOptional[] = {1227, 1232};

// The enum values double as the control ids of the edits, as Field and AttachField cast them to
// int.
constexpr AntiTheftField kFields[] = {AntiTheftField::LockCode, AntiTheftField::ConfirmLockCode,
                                      AntiTheftField::AcName, AntiTheftField::PrimaryDns,
                                      AntiTheftField::SecondaryDns};

// A missing edit reads as empty text, so Fields still works on a template lacking it.
QString Text(const CTEditGdiplus* edit) {
    return edit != nullptr ? edit->text() : QString();
}

// A DNS edit showing its hint, or left empty, gives kDnsHint: "not given", whatever language
// the hint is shown in.
std::u16string DnsText(const CTEditGdiplus* edit) {
    if (edit == nullptr || edit->HintShowing() || edit->text().isEmpty())
        return kDnsHint;
    return ToU16(edit->text());
}

} // namespace

CAntiTheftProtectionDlg::CAntiTheftProtectionDlg(std::unique_ptr<CBatchTarget> target,
                                                 const std::string& dataFolder, QWidget* parent)
    : CTDialog(kTemplate, parent), m_templatePath(TemplateFilePath(dataFolder)),
      m_target(std::move(target)) {
    TranslateWindow(this);
    SetFill(MakeColorRef(255, 255, 255));
    StyleControls();
    // This must follow StyleControls, because the recorded rectangles have to be those after the
    // labels were fitted; restoring earlier ones would undo the fitting on every relayout.
    RecordLayout();
    connect(Button(kApply), &QPushButton::clicked, this, &CAntiTheftProtectionDlg::OnApply);
    connect(Button(kCancel), &QPushButton::clicked, this, &CAntiTheftProtectionDlg::OnCancel);
    connect(Button(kClose), &QPushButton::clicked, this, &CAntiTheftProtectionDlg::OnCancel);
    connect(Button(kSwitch), &QPushButton::clicked, this, &CAntiTheftProtectionDlg::OnSwitch);
    connect(Button(kLoadTemplate), &QPushButton::clicked, this,
            &CAntiTheftProtectionDlg::OnLoadTemplate);
    connect(Button(kSaveTemplate), &QPushButton::clicked, this,
            &CAntiTheftProtectionDlg::OnSaveTemplate);
    // m_switchOn starts true, so this first pass shows the switch-on rows, sets the switch
    // picture, centres the page in its parent and focuses the lock code.
    RelayoutForSwitch();
}

CAntiTheftProtectionDlg::~CAntiTheftProtectionDlg() = default;

void CAntiTheftProtectionDlg::StyleControls() {
    StyleLabel(*this, kTitle, 17, 600, kLabelColor);
    for (int id : kLabels) {
        StyleLabel(*this, id, 17, 400, kLabelColor);
        // The labels end where their fields begin, level with the field's text.
        ControlAs<CTStaticGdiplus>(id)->SetAlignment(kStaticRightTop);
        // This is the left edge before fitting, used to measure how far the right-aligned label
        // grew leftwards.
        const int left = Control(id)->x();
        FitLabel(*this, id);
        // The label's mark moves by the label's leftward growth; a label at x 120 that fits to 104
        // moves its mark 16 pixels left.
        for (const auto& [mark, label] : kMarkedLabels)
            if (label == id)
                Control(mark)->move(Control(mark)->pos() + QPoint(Control(id)->x() - left, 0));
    }
    // "AC Name" is one line; its recorded height ran down over both DNS labels.
    if (QWidget* acName = Control(kAcNameLabel))
        acName->resize(acName->width(), Control(kPrimaryDnsLabel)->height());
    StyleLabel(*this, kExplanation, 16, 400, kLabelColor);
    if (auto* explanation = ControlAs<CTStaticGdiplus>(kExplanation))
        explanation->SetText(TranslateLines(explanation->text()));
    ControlAs<CTStaticGdiplus>(kExplanation)->SetAlignment(kStaticLeftTop);
    FitLabel(*this, kExplanation);
    for (int id : kMarks)
        StyleLabel(*this, id, 16, 400, kMarkColor);
    for (int id : kOptional) {
        StyleLabel(*this, id, 16, 400, kOptionalColor);
        FitLabel(*this, id);
    }
    StyleSeparator(*this, kUpperLine);
    StyleSeparator(*this, kLowerLine);
    StyleCloseButton(Button(kClose));
    StyleApplyButton(Button(kApply));
    StyleCancelButton(Button(kCancel));
    const QString templateImage = SkinFile(ApplicationSkinPaths().btnTemplate);
    // The load and save template buttons use one picture for all four states and one text colour.
    for (int id : {kLoadTemplate, kSaveTemplate}) {
        if (CTButtonPicture* button = Button(id)) {
            button->SetImages(templateImage, templateImage, templateImage, templateImage);
            button->SetTextColors(kTemplateTextColor, kTemplateTextColor, kTemplateTextColor);
            button->SetFontHeight(16);
        }
    }
    for (AntiTheftField field : kFields) {
        const bool dns =
            field == AntiTheftField::PrimaryDns || field == AntiTheftField::SecondaryDns;
        // Each edit gets the limit of its kind: the DNS limit, the AC name limit, or the lock code
        // limit for both lock code edits.
        const std::size_t limit = dns                               ? kDnsLimit
                                  : field == AntiTheftField::AcName ? kAcNameLimit
                                                                    : kLockCodeLimit;
        CTEditGdiplus* edit = AttachField(*this, static_cast<int>(field), static_cast<int>(limit));
        // Only the two DNS edits go on to get a hint.
        if (edit == nullptr || !dns)
            continue;
        edit->SetHint(TranslateQText(QString::fromUtf16(kDnsHint)), kHintColor);
        // The optional fields show their hint from the start, so that left alone they pass
        // the checks (and are sent as 0.0.0.0), as they do once visited and left empty.
        QFocusEvent left(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(edit, &left);
    }
}

void CAntiTheftProtectionDlg::RecordLayout() {
    // These are the page's template position and size; the size is the switch-on size that
    // RelayoutForSwitch starts from.
    m_pageRect = QRect(pos(), size());
    for (int id : kMovingControls)
        if (QWidget* control = Control(id))
            m_recorded[id] = control->geometry();
    // The confirm edit is recorded too, so the restore loop puts it back and its top-left gives
    // the explanation's switch-off place.
    if (QWidget* confirm = Control(static_cast<int>(AntiTheftField::ConfirmLockCode)))
        m_recorded[static_cast<int>(AntiTheftField::ConfirmLockCode)] = confirm->geometry();
}

CTEditGdiplus* CAntiTheftProtectionDlg::Field(AntiTheftField field) const {
    return ControlAs<CTEditGdiplus>(static_cast<int>(field));
}

CTButtonPicture* CAntiTheftProtectionDlg::Button(int controlId) const {
    return ControlAs<CTButtonPicture>(controlId);
}

void CAntiTheftProtectionDlg::SetSelectedDevices(const std::vector<std::string>& macs) {
    m_selected = macs;
}

AntiTheftFields CAntiTheftProtectionDlg::Fields() const {
    AntiTheftFields f;
    f.lockCode = ToU16(Text(Field(AntiTheftField::LockCode)));
    f.confirmLockCode = ToU16(Text(Field(AntiTheftField::ConfirmLockCode)));
    f.acName = ToU16(Text(Field(AntiTheftField::AcName)));
    // The DNS edits go through DnsText, so an unset DNS reads as kDnsHint rather than as empty
    // text.
    f.primaryDns = DnsText(Field(AntiTheftField::PrimaryDns));
    f.secondaryDns = DnsText(Field(AntiTheftField::SecondaryDns));
    f.switchOn = m_switchOn;
    return f;
}

void CAntiTheftProtectionDlg::SetFields(const AntiTheftFields& f) {
    const std::pair<AntiTheftField, const std::u16string*> texts[] = {
        {AntiTheftField::LockCode, &f.lockCode},
        {AntiTheftField::ConfirmLockCode, &f.confirmLockCode},
        {AntiTheftField::AcName, &f.acName},
        {AntiTheftField::PrimaryDns, &f.primaryDns},
        {AntiTheftField::SecondaryDns, &f.secondaryDns},
    };
    // This is the inverse of DnsText: kDnsHint becomes empty text, so the edit shows its hint
    // again. The switch flag is only stored here; the layout follows when a caller runs
    // RelayoutForSwitch.
    for (const auto& [field, text] : texts)
        if (CTEditGdiplus* edit = Field(field)) // a DNS not given shows the hint
            edit->SetLoadedText(*text == kDnsHint ? QString() : ToQString(*text));
    m_switchOn = f.switchOn;
}

void CAntiTheftProtectionDlg::RelayoutForSwitch() {
    const CSkinPaths& skin = ApplicationSkinPaths();
    if (CTButtonPicture* button = Button(kSwitch)) {
        const QString image = SkinFile(m_switchOn ? skin.btnSwitchOn : skin.btnSwitchOff);
        button->SetImages(image, image, image, image);
    }
    // Hidden rows keep their recorded rectangles; only their visibility changes.
    for (int id : kSwitchOnRows)
        if (QWidget* control = Control(id))
            control->setVisible(m_switchOn);
    // Every recorded control first returns to its switch-on place, so toggling any number of times
    // never accumulates offsets.
    for (const auto& [id, rect] : m_recorded)
        if (QWidget* control = Control(id))
            control->setGeometry(rect);
    QSize pageSize = m_pageRect.size();
    if (!m_switchOn) {
        // The explanation takes the place of the hidden confirm row.
        const QRect confirm = m_recorded[static_cast<int>(AntiTheftField::ConfirmLockCode)];
        Control(kExplanation)->move(confirm.topLeft());
        for (int id : {kSwitchLabel, kSwitch})
            Control(id)->move(m_recorded[id].topLeft() - QPoint(0, kSwitchRowLift));
        // The separator and the buttons go below the switch row, which is now the last row;
        // lifted by fixed amounts instead, the separator ran behind the buttons.
        const int rowBottom = std::max(Control(kSwitchLabel)->geometry().bottom(),
                                       Control(kSwitch)->geometry().bottom());
        const QRect line = m_recorded[kLowerLine];
        // For example, a switch row bottom of 180 puts the separator top at 190, and a button
        // recorded 15 below the separator goes to 205.
        const int lineTop = rowBottom + 1 + kLowerLineBelowSwitchRow;
        Control(kLowerLine)->move(line.left(), lineTop);
        for (int id : {kCancel, kApply})
            Control(id)->move(m_recorded[id].left(), lineTop + (m_recorded[id].top() - line.top()));
        pageSize.setHeight(kPageHeightOff);
    }
    resize(pageSize);
    // The page is recentred in its parent on every call, since its height differs between the two
    // layouts.
    if (QWidget* owner = parentWidget())
        move((owner->width() - width()) / 2, (owner->height() - height()) / 2);
    if (CTEditGdiplus* lockCode = Field(AntiTheftField::LockCode))
        lockCode->setFocus();
    update();
}

bool CAntiTheftProtectionDlg::ValidateInputs() {
    // The free function of the same name does the checking. This member only shows the verdict's
    // message in a modal note and then focuses the edit the verdict names.
    const AntiTheftVerdict verdict = lumicord::ValidateInputs(Fields());
    if (verdict.ok)
        return true;
    CNoteDlg note(TranslateQText(QStringLiteral("Note")),
                  TranslateQText(QString::fromUtf16(verdict.message)), false, this);
    note.DoModal();
    if (CTEditGdiplus* edit = Field(verdict.focus))
        edit->setFocus();
    return false;
}

void CAntiTheftProtectionDlg::OnApply() {
    if (!ValidateInputs())
        return;
    CNoteDlg confirm(
        TranslateQText(QStringLiteral("Note")),
        TranslateQText(QStringLiteral("Are you sure you want to apply configuration?")), true,
        this);
    // Anything but OK in the confirmation leaves the page as it is, with no command built.
    if (confirm.DoModal() != kNoteOk)
        return;
    const std::string command = BuildAntiTheftCommand(Fields());
    // batchStarted is connected queued, so the devices page takes the batch over only after this
    // method has shown that page and started the jobs.
    emit batchStarted();
    ShowDevicesPage();
    // Without a target the page still switches to the devices page but starts no jobs.
    if (m_target)
        StartAntiTheftJobs(*m_target, m_selected, command);
}

void CAntiTheftProtectionDlg::OnCancel() {
    ShowDevicesPage();
}

void CAntiTheftProtectionDlg::ShowDevicesPage() {
    emit pageRequested(PageId::Devices);
}

void CAntiTheftProtectionDlg::OnSwitch() {
    // Only the flag flips; the edits keep their text, and the rows are just hidden or shown.
    m_switchOn = !m_switchOn;
    RelayoutForSwitch();
}

void CAntiTheftProtectionDlg::OnLoadTemplate() {
    // The page is hidden while the modal dialog runs and shown again whatever the result.
    hide();
    // On kTemplateOk the page is laid out again, so the switch picture, rows and size follow
    // m_switchOn as it now stands.
    CLoadTemplateDlg dialog(*this);
    if (dialog.DoModal() == kTemplateOk)
        RelayoutForSwitch();
    show();
}

void CAntiTheftProtectionDlg::OnSaveTemplate() {
    hide();
    CSaveTemplateDlg dialog(*this);
    // The save dialog's result is not used; the page shows again either way.
    dialog.DoModal();
    show();
}

} // namespace lumicord
