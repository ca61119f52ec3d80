/*
 * Dialog that lists the sections of the anti-theft template file named by the page and loads or
 * deletes the chosen one. m_templates holds the file as read when the dialog opened. FillList,
 * OnDelete and OnLoad all work on that copy, and OnDelete writes it back. The combo box's entry
 * text is the section name used for each lookup. A repeating timer shows the delete button while
 * an entry is selected. OnLoad passes the page's fields through LoadTemplate and back to the page,
 * then closes the dialog with kTemplateOk. Cancel and close end it with kTemplateCancel.
 */
#include "ui/pages/CLoadTemplateDlg.h"

#include <QMenu>
#include <QTimerEvent>

#include "content/AntiTheftTemplate.h"
#include "ui/pages/AntiTheftLook.h"
#include "ui/pages/CAntiTheftProtectionDlg.h"
#include "ui/pages/CSaveTemplateDlg.h"
#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CCustomComboBox.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTStaticGdiplus.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/WindowTranslation.h"

namespace lumicord {
namespace {
constexpr int kTemplate = 165;
constexpr int kTitle = 1190;
constexpr int kClose = 1210;
constexpr int kListLabel = 1189;
constexpr int kList = 1013;
constexpr int kDelete = 1212;
constexpr int kCancel = 1211;
constexpr int kLoad = 1188;
// Period, in milliseconds, of the poll that shows or hides the delete button.
constexpr int kDeleteCheckMs = 100;
constexpr int kItemHeight = 20;
} // namespace

CLoadTemplateDlg::CLoadTemplateDlg(CAntiTheftProtectionDlg& page)
    : CTDialog(kTemplate, &page), m_page(page) {
    TranslateWindow(this);
    SetFill(MakeColorRef(255, 255, 255));
    StyleLabel(*this, kTitle, 17, 600, kLabelColor);
    StyleLabel(*this, kListLabel, 17, 400, kLabelColor);
    ControlAs<CTStaticGdiplus>(kListLabel)->SetAlignment(kStaticRightCentre);
    FitLabel(*this, kListLabel);
    StyleSeparator(*this, 1012);
    StyleSeparator(*this, 1016);
    StyleCloseButton(Button(kClose));
    StyleCloseButton(Button(kDelete));
    StyleCancelButton(Button(kCancel));
    StyleApplyButton(Button(kLoad));
    auto* list = AttachControl(kList, new CCustomComboBox(this));
    list->m_itemHeight = kItemHeight;
    list->SetArrowImages(SkinFile(ApplicationSkinPaths().comboxDown));
    list->SetFontFace(QStringLiteral("Microsoft YaHei"));
    // A right click on the list emits customContextMenuRequested with the point in the list's
    // coordinates.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &CLoadTemplateDlg::ShowEditMenu);
    connect(Button(kLoad), &QPushButton::clicked, this, &CLoadTemplateDlg::OnLoad);
    connect(Button(kDelete), &QPushButton::clicked, this, &CLoadTemplateDlg::OnDelete);
    // Cancel and close end the dialog the same way, with the page left as it was.
    connect(Button(kCancel), &QPushButton::clicked, this, [this] { done(kTemplateCancel); });
    connect(Button(kClose), &QPushButton::clicked, this, [this] { done(kTemplateCancel); });
    // Hidden until the timer finds a selected entry.
    Button(kDelete)->hide();
    FillList();
    // The timer starts after the list is filled, so its first tick sees any preselected entry.
    m_deleteTimer.start(kDeleteCheckMs, this);
}

CCustomComboBox* CLoadTemplateDlg::List() const {
    return ControlAs<CCustomComboBox>(kList);
}

CTButtonPicture* CLoadTemplateDlg::Button(int controlId) const {
    return ControlAs<CTButtonPicture>(controlId);
}

void CLoadTemplateDlg::FillList() {
    // If the file cannot be read, the error is shown and the list stays empty, so neither load nor
    // delete can act.
    if (!m_templates.LoadFile(m_page.m_templatePath)) {
        CNoteDlg note(TranslateQText(QStringLiteral("Note")),
                      TranslateQText(QString::fromStdString(m_templates.ErrorText())), false, this);
        note.DoModal();
        return;
    }
    CCustomComboBox* list = List();
    for (const std::string& name : m_templates.SectionNames()) {
        const int index = list->AddItem(QString::fromStdString(name));
        // Preselects the entry whose text equals the template name the page remembered; an empty
        // name selects nothing.
        if (index >= 0 && !m_page.m_templateName.isEmpty() &&
            list->GetItemText(index) == m_page.m_templateName)
            list->SetCurSel(index);
    }
}

int CLoadTemplateDlg::DoModal() {
    CentreOnScreen(*this);
    return exec();
}

void CLoadTemplateDlg::timerEvent(QTimerEvent* event) {
    // Timers other than the delete poll go to the base class.
    if (event->timerId() != m_deleteTimer.timerId())
        return CTDialog::timerEvent(event);
    // The selection is polled rather than followed by a signal: the button shows exactly while
    // GetCurSel is 0 or more.
    Button(kDelete)->setVisible(List()->GetCurSel() >= 0);
}

void CLoadTemplateDlg::OnDelete() {
    CCustomComboBox* list = List();
    const int chosen = list->GetCurSel();
    if (chosen < 0)
        return;
    CNoteDlg ask(TranslateQText(QStringLiteral("Note")),
                 TranslateQText(QStringLiteral("Are you sure you want to delete the template?")),
                 true, this);
    if (ask.DoModal() != kNoteOk)
        return;
    // The entry's own text names the section: a trimmed name would miss a template whose
    // name has blanks at an end, and the list would drop a template the file still holds.
    const std::string name = list->GetItemText(chosen).toStdString();
    // The section is removed from the copy in memory first; the list entry goes only once the file
    // is written.
    m_templates.RemoveSection(name);
    if (!m_templates.SaveFile(m_page.m_templatePath)) {
        CNoteDlg note(TranslateQText(QStringLiteral("Note")),
                      TranslateQText(QString::fromStdString(m_templates.ErrorText())), false, this);
        note.DoModal();
        // The save failed after the section was dropped in memory, so the file is read again to
        // bring the copy back into line with it.
        m_templates.LoadFile(m_page.m_templatePath);
        return;
    }
    list->DeleteItem(chosen);
    // After a delete the first remaining entry is selected; an emptied list keeps no selection,
    // and the timer then hides the button.
    if (list->count() > 0)
        list->SetCurSel(0);
}

void CLoadTemplateDlg::OnLoad() {
    CCustomComboBox* list = List();
    const int chosen = list->GetCurSel();
    // With no template chosen there is nothing to load: the page keeps what the user entered,
    // and the dialog stays open for a choice.
    if (chosen < 0)
        return;
    const QString shown = list->GetItemText(chosen);
    // LoadTemplate starts from the page's current fields and applies the section named by the
    // entry's text.
    AntiTheftFields fields = m_page.Fields();
    LoadTemplate(m_templates, shown.toStdString(), fields);
    m_page.SetFields(fields);
    done(kTemplateOk);
    m_page.m_templateName = shown.trimmed();
}

void CLoadTemplateDlg::ShowEditMenu(const QPoint& at) {
    // The list's menu has one entry, "Edit", which does nothing yet.
    QMenu menu(this);
    menu.addAction(TranslateQText(QStringLiteral("Edit")));
    // The point is mapped to global coordinates because QMenu::exec places the menu on the screen;
    // exec blocks until the menu closes.
    menu.exec(List()->mapToGlobal(at));
}

} // namespace lumicord
