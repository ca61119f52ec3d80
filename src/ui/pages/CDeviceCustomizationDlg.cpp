/*
 * Customization page 162: the user picks a logo image and/or a configuration file (.xml or .json)
 * for the selected devices and submits them as a batch. A logo larger than the limits goes through
 * the crop dialog, and the cropped copy takes its place. Modifying the configuration reads its
 * summary, writes a device sheet and opens it in the desktop application while the page is
 * disabled. Apply confirms, checks that sheet's rows against the selected MACs, emits
 * batchStarted, asks for the devices page and starts the jobs on m_target. Relayout hides any name
 * button that holds no text and repositions the controls from the geometry recorded at
 * construction.
 */
#include "ui/pages/CDeviceCustomizationDlg.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>

#include "content/CustomizeApply.h"
#include "content/DeviceSheet.h"
#include "content/FieldValidation.h"
#include "content/JsonConfig.h"
#include "content/XmlConfig.h"
#include "platform/LocalClock.h"
#include "ui/image/LogoFile.h"
#include "ui/pages/CApplicationDlg.h"
#include "ui/pages/CAvatarCropDlg.h"
#include "ui/pages/CustomizationLayout.h"
#include "ui/pages/CustomizationLook.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/FileDialogs.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/WindowTranslation.h"

namespace lumicord {
namespace {

constexpr int kTemplate = 162;
// Put in front of the file name in a name button. LowerExtension searches from the last dot, so
// the prefix never changes the extension it finds.
const QString kNamePrefix = QStringLiteral("      "); // six spaces before a file name
// File dialog filters: an English description (translated when shown) and its patterns.
struct FilterEntry {
    const char16_t* description;
    const char16_t* patterns;
};
const FilterEntry kLogoFilter[] = {
    {u"Image files (*.png;*.jpg;*.jpeg;*.bmp)", u"*.png;*.jpg;*.jpeg;*.bmp"},
    {u"PNG files (*.png)", u"*.png"},
    {u"JPEG files (*.jpg;*.jpeg)", u"*.jpg;*.jpeg"},
    {u"BMP files (*.bmp)", u"*.bmp"},
};
const FilterEntry kConfigFilter[] = {
    {u"Files (*.xml;*.json)", u"*.xml;*.json"},
    {u"XML Files (*.xml)", u"*.xml"},
    {u"JSON Files (*.json)", u"*.json"},
};
// The same text as the crop dialog's LogoLoadFailedText, passed to ShowNote untranslated because
// ShowNote translates it.
const QString kImageLoadFailed =
    QStringLiteral("Image loading failed!Please confirm that the file format is correct "
                   "(supports PNG / JPG / BMP).");

// The extension of a name button's text (from its last dot), in lower case.
QString LowerExtension(const QString& name) {
    // For example, "      Logo.PNG" gives ".png". A name with no dot gives an empty string, which
    // ReadSummary treats as JSON.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

QString ToQPath(const std::string& path) {
    return QString::fromStdString(path);
}

// The file dialog's "description|patterns|...||" filter, each description translated.
template <std::size_t N> QString TranslatedFilter(const FilterEntry (&entries)[N]) {
    // With kConfigFilter this builds "Files (*.xml;*.json)|*.xml;*.json|XML Files
    // (*.xml)|*.xml|JSON Files (*.json)|*.json||"; only the descriptions are translated, never the
    // patterns.
    QString filter;
    for (const FilterEntry& entry : entries)
        filter += TranslateQText(QString::fromUtf16(entry.description)) + QLatin1Char('|') +
                  QString::fromUtf16(entry.patterns) + QLatin1Char('|');
    return filter + QLatin1Char('|');
}

} // namespace

CDeviceCustomizationDlg::CDeviceCustomizationDlg(std::unique_ptr<CBatchTarget> target,
                                                 const CPageServices& services, QWidget* parent)
    : CTDialog(kTemplate, parent), m_programDirectory(services.programDirectory),
      m_dataFolder(services.dataFolder), m_opener([](const std::string& path, std::string& note) {
          return OpenWithDesktopApplication(path, note);
      }),
      m_target(std::move(target)), m_store(services.store) {
    TranslateWindow(this);
    SetFill(MakeColorRef(255, 255, 255));
    StyleCustomizationPage(*this);
    // Must run before the first Relayout: placement always starts from these recorded template
    // rectangles, and recording later would capture already moved controls.
    RecordLayout();
    // Clicking a name button acts on the file it names: the logo name re-crops, the config name
    // starts a modification. A button missing from the template is simply not connected.
    const std::pair<int, void (CDeviceCustomizationDlg::*)()> commands[] = {
        {kChooseLogo, &CDeviceCustomizationDlg::OnChooseLogo},
        {kLogoName, &CDeviceCustomizationDlg::OnEditLogo},
        {kChooseConfig, &CDeviceCustomizationDlg::OnChooseConfig},
        {kConfigName, &CDeviceCustomizationDlg::OnModifyConfig},
        {kCustomizeApply, &CDeviceCustomizationDlg::OnApply},
        {kCustomizeCancel, &CDeviceCustomizationDlg::OnCancel},
        {kCustomizeClose, &CDeviceCustomizationDlg::OnCancel},
    };
    for (const auto& [id, handler] : commands)
        if (CTButtonPicture* button = Button(id))
            connect(button, &QPushButton::clicked, this, handler);
    // A right click on either name button shows its Edit/Delete menu. The chosen action's data is
    // a command id routed through OnCommand, and the menu is destroyed when the lambda returns.
    for (const auto& [id, menuId] : {std::pair{kLogoName, kLogoMenu}, {kConfigName, kConfigMenu}}) {
        CTButtonPicture* button = Button(id);
        if (button == nullptr)
            continue;
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, [this, menuId] {
            const auto menu = LoadNameMenu(menuId);
            if (QAction* chosen = menu->exec(QCursor::pos()))
                OnCommand(chosen->data().toInt());
        });
    }
    // Both name buttons start empty, so this first pass hides them and shrinks the page.
    Relayout();
}

CDeviceCustomizationDlg::~CDeviceCustomizationDlg() = default;

void CDeviceCustomizationDlg::RecordLayout() {
    // Only the height is passed to placement; the page keeps this recorded width in every later
    // Relayout.
    m_pageRect = QRect(pos(), size());
    for (int id : kMovingControls)
        if (QWidget* control = Control(id))
            m_recorded[id] = control->geometry();
}

CTButtonPicture* CDeviceCustomizationDlg::Button(int controlId) const {
    return ControlAs<CTButtonPicture>(controlId);
}

QString CDeviceCustomizationDlg::LogoName() const {
    const CTButtonPicture* button = Button(kLogoName);
    return button != nullptr ? button->text() : QString();
}

QString CDeviceCustomizationDlg::ConfigName() const {
    const CTButtonPicture* button = Button(kConfigName);
    return button != nullptr ? button->text() : QString();
}

void CDeviceCustomizationDlg::SetSelectedDevices(const std::vector<std::string>& macs) {
    m_content.macs = macs;
}

// Whether a file counts as chosen is read from the name buttons' text alone. Because placement
// works from m_recorded each time, repeated calls give the same layout for the same pair of flags.
// The page is then re-centred in its parent.
void CDeviceCustomizationDlg::Relayout() {
    const bool logoNamed = !LogoName().isEmpty();
    const bool configNamed = !ConfigName().isEmpty();
    Control(kLogoName)->setVisible(logoNamed);
    Control(kConfigName)->setVisible(configNamed);
    const CustomizationPlacement placement =
        PlaceCustomizationControls(m_recorded, m_pageRect.height(), logoNamed, configNamed);
    for (const auto& [id, rect] : placement.rects)
        Control(id)->setGeometry(rect);
    resize(m_pageRect.width(), placement.pageHeight);
    if (QWidget* owner = parentWidget())
        move((owner->width() - width()) / 2, (owner->height() - height()) / 2);
    SetRoundCorners(this, rect());
    update();
}

void CDeviceCustomizationDlg::SetNameButton(int controlId, const std::string& path) {
    CTButtonPicture* button = Button(controlId);
    // The button shows only the prefixed file name; the full path goes into the tooltip.
    button->setText(kNamePrefix + QFileInfo(ToQPath(path)).fileName());
    button->setToolTip(ToQPath(path));
    button->update();
}

// Only the button is emptied; m_logoPath and m_content.sourcePath keep their values, and the empty
// text is what makes Relayout and OnApply treat the file as unchosen.
void CDeviceCustomizationDlg::ClearNameButton(int controlId) {
    CTButtonPicture* button = Button(controlId);
    button->setText(QString());
    button->setToolTip(QString());
}

std::unique_ptr<QMenu> CDeviceCustomizationDlg::LoadNameMenu(int menuId) const {
    auto menu = std::make_unique<QMenu>();
    const bool logo = menuId == kLogoMenu;
    // Actions are created in English and carry their command ids as data; TranslateMenu then
    // translates their texts in place.
    menu->addAction(QStringLiteral("Edit"))->setData(logo ? kCommandEditLogo : kCommandEditConfig);
    menu->addAction(QStringLiteral("Delete"))
        ->setData(logo ? kCommandDeleteLogo : kCommandDeleteConfig);
    TranslateMenu(menu.get());
    QPalette white = menu->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    menu->setPalette(white);
    return menu;
}

void CDeviceCustomizationDlg::OnCommand(int commandId) {
    switch (commandId) {
    case kCommandEditLogo:
        OnEditLogo();
        break;
    case kCommandDeleteLogo:
        OnDeleteLogo();
        break;
    case kCommandEditConfig:
        OnModifyConfig();
        break;
    case kCommandDeleteConfig:
        OnDeleteConfig();
        break;
    default:
        break;
    }
}

void CDeviceCustomizationDlg::ShowNote(const QString& message) {
    CNoteDlg note(TranslateQText(QStringLiteral("Note")), TranslateQText(message), false, this);
    note.DoModal();
}

// Each non-empty line gets its own note dialog, shown one after another, so a blank line or
// trailing newline shows nothing.
void CDeviceCustomizationDlg::ShowNotes(const std::string& lines) {
    for (const QString& line : QString::fromStdString(lines).split(QLatin1Char('\n')))
        if (!line.isEmpty())
            ShowNote(line);
}

bool CDeviceCustomizationDlg::Confirm(const QString& message) {
    CNoteDlg note(TranslateQText(QStringLiteral("Note")), TranslateQText(message), true, this);
    // Any result other than kNoteOk, including closing the note, counts as a refusal.
    return note.DoModal() == kNoteOk;
}

void CDeviceCustomizationDlg::OnChooseLogo() {
    const QString chosen = CFileDialog::GetOpenFileName(this, TranslatedFilter(kLogoFilter));
    // A cancelled file dialog leaves the current logo and its button unchanged.
    if (chosen.isEmpty())
        return;
    const std::optional<LogoSize> size = LogoImageSize(chosen.toStdString());
    if (!size) {
        // Taken as it is, a file that is no image would reach the devices as their logo.
        ShowNote(kImageLoadFailed);
        ClearNameButton(kLogoName);
        Relayout();
        return;
    }
    m_logoPath = chosen.toStdString();
    // Going over either limit alone is enough to require a crop.
    if (size->width > kLogoMaxWidth || size->height > kLogoMaxHeight) {
        const std::optional<std::string> cropped = RunCrop(m_logoPath);
        // A cancelled crop clears the button, so the oversized original is not submitted;
        // m_logoPath still holds it.
        if (!cropped) {
            ClearNameButton(kLogoName);
            Relayout();
            return;
        }
        m_logoPath = *cropped;
    }
    SetNameButton(kLogoName, m_logoPath);
    Relayout();
}

void CDeviceCustomizationDlg::OnEditLogo() {
    // Crops m_logoPath again, which may already be a cropped copy; cancelling the crop removes the
    // logo from the page.
    if (const std::optional<std::string> cropped = RunCrop(m_logoPath)) {
        m_logoPath = *cropped;
        SetNameButton(kLogoName, m_logoPath);
    } else {
        ClearNameButton(kLogoName);
    }
    Relayout();
}

void CDeviceCustomizationDlg::OnDeleteLogo() {
    ClearNameButton(kLogoName);
    Relayout();
}

std::optional<std::string> CDeviceCustomizationDlg::RunCrop(const std::string& inputPath) {
    // The page is hidden while the crop dialog runs over the top-level window, and shown again
    // whatever the result.
    hide();
    CAvatarCropDlg crop(inputPath, m_dataFolder, window());
    const bool cropped = crop.DoModal() == kCropOk;
    show();
    if (!cropped)
        return std::nullopt;
    return crop.OutputPath();
}

void CDeviceCustomizationDlg::OnChooseConfig() {
    const QString chosen = CFileDialog::GetOpenFileName(this, TranslatedFilter(kConfigFilter));
    if (chosen.isEmpty())
        return;
    // The sheet and its summary stay: a sheet edited for an older file can be reused.
    m_content.sourcePath = chosen.toStdString();
    // Only the source path changes here; the summary is read again when the file is modified.
    SetNameButton(kConfigName, m_content.sourcePath);
    Relayout();
}

void CDeviceCustomizationDlg::OnDeleteConfig() {
    ClearNameButton(kConfigName);
    // With no sheet path, OnApply skips the row check entirely.
    m_content.sheetPath.clear();
    Relayout();
}

bool CDeviceCustomizationDlg::ReadSummary() {
    // Reset first, so a failed read never leaves an older file's summary behind.
    m_content.summary = config_value_stu{};
    // The format is chosen by the name button's extension: ".xml" goes to the XML reader and
    // anything else to the JSON one, whose error text may hold several lines.
    if (LowerExtension(ConfigName()) == QLatin1String(".xml")) {
        if (ReadXmlSummary(m_content.summary, m_content.sourcePath))
            return true;
        ShowNote(QStringLiteral("Failed to open the XML file!"));
        return false;
    }
    std::string error;
    if (ReadJsonSummary(error, m_content.summary, m_content.sourcePath))
        return true;
    ShowNotes(error);
    return false;
}

// Steps run in order and any failure stops them: a name must be set, the extension must be .xml or
// .json, the user must confirm, the summary must read, the sheet must be written, and only then is
// it opened.
void CDeviceCustomizationDlg::OnModifyConfig() {
    const QString name = ConfigName();
    if (name.isEmpty()) {
        ShowNote(QStringLiteral("Please select the xml or json file"));
        return;
    }
    const QString extension = LowerExtension(name);
    if (extension != QLatin1String(".xml") && extension != QLatin1String(".json")) {
        ShowNote(QStringLiteral("Modify file is not .xml or .json file!"));
        return;
    }
    if (!Confirm(QStringLiteral("Are you sure you want to modify configration?")))
        return;
    if (!ReadSummary())
        return;
    std::string note;
    // A missing store counts as a failed write. Its note is empty, so only the generic error note
    // appears.
    if (m_store == nullptr || !WriteDeviceSheet(m_content, *m_store, m_programDirectory,
                                                m_dataFolder, ReadLocalTime(), note)) {
        ShowNotes(note);
        ShowNote(QStringLiteral("Create excel fields Info error!"));
        return;
    }
    OpenSheetForEditing();
}

void CDeviceCustomizationDlg::OpenSheetForEditing() {
    const bool started = m_sheetOpener.Start(
        m_content.sheetPath, m_opener,
        [this](bool opened, const std::string& note) { OnSheetClosed(opened, note); });
    // The page is disabled only when the opener actually started; OnSheetClosed enables it again.
    if (started)
        setEnabled(false);
}

void CDeviceCustomizationDlg::OnSheetClosed(bool opened, const std::string& note) {
    setEnabled(true);
    // Raises the main window again, since the desktop application had the focus while the sheet
    // was open.
    if (QWidget* mainWindow = window()) {
        mainWindow->raise();
        mainWindow->activateWindow();
    }
    if (!opened)
        ShowNotes(note);
}

// Reads the edited sheet and requires a row for every selected MAC. It keeps only those rows, in
// device order, and validates them against the summary. A validation failure shows the field's
// message and reopens the sheet; every failure returns false, and OnApply then starts no jobs.
bool CDeviceCustomizationDlg::SheetRowsAccepted() {
    if (!ReadDeviceSheet(m_content)) {
        ShowNote(QStringLiteral("Obtaining excel format information is incorrect!"));
        return false;
    }
    // A sheet made for another selection, or one that lost a row, would hand devices other
    // devices' rows.
    if (const std::string missing = MissingDeviceRow(m_content.rows, m_content.macs);
        !missing.empty()) {
        ShowNote(ToQString(MissingRowNote(missing)));
        return false;
    }
    // Only the selected devices' rows are checked, in device order.
    m_content.rows = RowsForDevices(m_content.rows, m_content.macs);
    std::u16string note;
    if (ValidateDeviceRows(m_content.rows, m_content.summary, m_content.wirelessColumns, note))
        return true;
    ShowNote(ToQString(note)); // the field's message; the user corrects the sheet and applies again
    OpenSheetForEditing();
    return false;
}

void CDeviceCustomizationDlg::OnApply() {
    const QString config = ConfigName();
    const QString logo = LogoName();
    if (config.isEmpty() && logo.isEmpty()) {
        ShowNote(QStringLiteral("Please select a logo image or a configuration file!"));
        return;
    }
    // Mode follows which buttons hold names: logo only gives kSubmitLogo, config only gives
    // kSubmitConfig, and both give kSubmitLogoAndConfig.
    if (config.isEmpty()) {
        m_mode = kSubmitLogo;
        if (!Confirm(QStringLiteral("Are you sure you want to submit logo?")))
            return;
    } else {
        m_mode = logo.isEmpty() ? kSubmitConfig : kSubmitLogoAndConfig;
        const QString question =
            m_mode == kSubmitLogoAndConfig
                ? QStringLiteral("Are you sure you want to submit logo and configration?")
                : QStringLiteral("Are you sure you want to submit configration?");
        if (!Confirm(question))
            return;
        if (!m_content.sheetPath.empty() && !SheetRowsAccepted())
            return;
    }
    // batchStarted is emitted before the page switch and before the jobs start.
    emit batchStarted();
    ShowDevicesPage();
    StartJobs();
}

void CDeviceCustomizationDlg::StartJobs() {
    // Without a target nothing is started, although the batch signal and the page switch have
    // already happened.
    if (!m_target)
        return;
    CustomizeRequest request;
    request.mode = m_mode;
    request.logoPath = m_logoPath;
    request.configName = ConfigName().toStdString();
    request.dataFolder = m_dataFolder;
    const CustomizeApplyResult result = StartCustomizeJobs(*m_target, m_content, request);
    // The result's note is shown only when the start stopped.
    if (result.stopped)
        ShowNote(QString::fromStdString(result.note));
}

void CDeviceCustomizationDlg::OnCancel() {
    // Cancel keeps the chosen files and the sheet, so returning to the page later finds them
    // unchanged.
    ShowDevicesPage();
}

void CDeviceCustomizationDlg::ShowDevicesPage() {
    emit pageRequested(PageId::Devices);
}

} // namespace lumicord
