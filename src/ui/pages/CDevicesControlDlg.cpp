/*
 * Builds the devices page's controls and four-column grid, then keeps the grid, the tick states in
 * m_checks and the row images in m_rows in step. m_rows index i is grid row i, counted from 1
 * below the header. A scan clears the store and broadcasts, and the scan timer feeds the store's
 * device count to m_scan until it reports Finished. HandOver sends the ticked MACs out through a
 * signal and keeps them in m_selected. OnBatchStart builds a CBatchProgress over m_selected and
 * starts three timers, which timerEvent dispatches by id until OnEndTimer tears the batch down.
 */
#include "ui/pages/CDevicesControlDlg.h"

#include <QTimerEvent>
#include <cstring>

#include "link/AcTransmitManage.h"
#include "records/CSqlManagement.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridImageList.h"
#include "ui/grid/GridCellStyle.h"
#include "ui/pages/CaptureCheck.h"
#include "ui/pages/DeviceStatusTip.h"
#include "ui/pages/LabelFlow.h"
#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTPicture.h"
#include "ui/toolkit/CTStaticGdiplus.h"
#include "ui/toolkit/ColorRefQt.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/WindowTranslation.h"

namespace lumicord {
namespace {
constexpr int kTemplate = 161;
constexpr int kCustomization = 1003;
constexpr int kAntiTheft = 1004;
constexpr int kScan = 1005;
constexpr int kBusy = 1190;
constexpr int kAdapterLabel = 1192;
constexpr int kChange = 1074;
constexpr int kSuccessText = 1193;
constexpr int kSuccessCount = 1194;
constexpr int kFailText = 1195;
constexpr int kFailCount = 1196;
constexpr int kDevicesText = 1198;
constexpr int kLabelGap = 4; // between the adapter label and Change
constexpr int kTickedCount = 1200;
constexpr int kGrid = 1015;
// An adapter text of 30 characters is shown as its first 24 followed by "...".
constexpr int kAdapterNameShown = 24;
// Timer periods in the pages' seconds: the scan's tick, and while a batch runs the result
// poll, the count refresh and the check for its end.
constexpr int kScanTickSeconds = 1;
constexpr int kResultPollSeconds = 1;
constexpr int kCountRefreshSeconds = 2;
constexpr int kEndCheckSeconds = 3;
const QString kYaHei = QStringLiteral("Microsoft YaHei");
const QString kScanText = QStringLiteral("Scan Devices");
const QString kScanningText = QStringLiteral("Scanning   ");

} // namespace

// SetUpGrid must run before anything that calls RefreshFromStore or ShowRowImages, because m_grid
// stays null until then; the empty adapter text shows just the translated "NIC:" prefix.
CDevicesControlDlg::CDevicesControlDlg(const CPageServices& services, QWidget* parent)
    : CTDialog(kTemplate, parent), m_services(services) {
    TranslateWindow(this);
    StyleControls();
    SetUpGrid();
    UpdateAdapterLabel(QString());
}

CDevicesControlDlg::~CDevicesControlDlg() {
    // The grid outlives the members: it must not keep the image list.
    m_grid->SetImageList(nullptr);
}

CTButtonPicture* CDevicesControlDlg::ScanButton() const {
    return ControlAs<CTButtonPicture>(kScan);
}
CTButtonPicture* CDevicesControlDlg::CustomizationButton() const {
    return ControlAs<CTButtonPicture>(kCustomization);
}
CTButtonPicture* CDevicesControlDlg::AntiTheftButton() const {
    return ControlAs<CTButtonPicture>(kAntiTheft);
}
CTButtonPicture* CDevicesControlDlg::ChangeButton() const {
    return ControlAs<CTButtonPicture>(kChange);
}
CTPicture* CDevicesControlDlg::BusyPicture() const {
    return ControlAs<CTPicture>(kBusy);
}

void CDevicesControlDlg::StyleControls() {
    const CSkinPaths& skin = ApplicationSkinPaths();
    SetFill(ApplicationSettings().childBkColor);
    for (int id : {kCustomization, kAntiTheft, kScan}) {
        CTButtonPicture* button = ControlAs<CTButtonPicture>(id);
        button->SetImages(SkinFile(skin.protectionBtnNormal), SkinFile(skin.protectionBtnOver),
                          SkinFile(skin.protectionBtnDown), SkinFile(skin.protectionBtnDisable));
        button->SetFontHeight(14);
        button->SetFaceName(kYaHei);
    }
    const QString change = SkinFile(skin.changeBtnNormal);
    ChangeButton()->SetImages(change, change, change, change);
    // The change picture is a light button: its text is in the skin's red.
    ChangeButton()->SetTextColors(MakeColorRef(216, 34, 40), MakeColorRef(216, 34, 40),
                                  MakeColorRef(216, 34, 40));
    ChangeButton()->SetFontHeight(12);
    ChangeButton()->SetFaceName(kYaHei);
    // Each label is looked up with a null check, so an id that the template lacks is passed over.
    for (int id : {1192, 1193, 1194, 1195, 1196, 1198, 1199, 1200}) {
        if (auto* label = ControlAs<CTStaticGdiplus>(id)) {
            label->SetFont(13, 400, false, false, kYaHei, false);
            label->SetTextColor(MakeColorRef(68, 68, 79));
            label->Redraw();
        }
    }
    // The adapter label ends before Change, which its recorded width would run under.
    if (QWidget* adapter = Control(kAdapterLabel))
        adapter->resize(ChangeButton()->x() - kLabelGap - adapter->x(), adapter->height());
    // The count line is flowed only after the labels' font is set, because each label is sized to
    // its text.
    FlowCountLine();
    // The busy picture stays hidden until SetControlsEnabled(false) shows it; if its skin file
    // fails to load it is still attached, just not drawn.
    CTPicture* busy = AttachControl(kBusy, new CTPicture(this));
    if (busy->Load(SkinFile(skin.waitSearch)))
        busy->Draw();
    busy->hide();
    connect(CustomizationButton(), &QPushButton::clicked, this,
            &CDevicesControlDlg::OnCustomization);
    connect(AntiTheftButton(), &QPushButton::clicked, this, &CDevicesControlDlg::OnAntiTheft);
    connect(ScanButton(), &QPushButton::clicked, this, &CDevicesControlDlg::OnScan);
    connect(ChangeButton(), &QPushButton::clicked, this, &CDevicesControlDlg::OnChange);
}

void CDevicesControlDlg::SetUpGrid() {
    const CSkinPaths& skin = ApplicationSkinPaths();
    const CSettings& settings = ApplicationSettings();
    // The order makes the image indexes of GridImage.
    m_images = std::make_unique<CGridImageList>(QSize(24, 24));
    for (const std::string* file : {&skin.unselect, &skin.select, &skin.partSelect, &skin.success,
                                    &skin.error, &skin.operating})
        m_images->AddFile(SkinFile(*file));
    m_grid = AttachControl(kGrid, new CGridCtrl(this));
    m_grid->SetImageList(m_images.get());
    // Columns 0 (tick box) and 3 (status) show images from m_images; columns 1 and 2 show text.
    m_grid->AddImageColumn(0);
    m_grid->AddImageColumn(3);
    m_grid->EnableSelection(true);
    m_grid->SetGridBkColor(ToQColor(settings.childBkColor));
    m_grid->SetGridLineColor(ToQColor(settings.lineColor));
    m_grid->SetEditable(false);
    m_grid->SetGridLines(GridLines::Horizontal);
    // Row 0 is the fixed header, so device rows start at 1, which is the indexing m_rows.At uses.
    m_grid->SetFixedRowCount(1);
    m_grid->SetColumnCount(4);
    m_grid->SetRowHeight(0, 38);
    // The column widths add up to 63 + 232 + 341 + 127 = 763.
    SetGridTitleCell(*m_grid, 0, 63, QString());
    SetGridTitleCell(*m_grid, 1, 232, TranslateQText(QStringLiteral("No.")));
    SetGridTitleCell(*m_grid, 2, 341, TranslateQText(QStringLiteral("MAC Address")));
    SetGridTitleCell(*m_grid, 3, 127, TranslateQText(QStringLiteral("Status")));
    ShowRowImages(0);
    m_grid->SetCellTipSource([this](int row, int column) { return StatusTip(row, column); });
    connect(m_grid, &CGridCtrl::clicked, this, &CDevicesControlDlg::OnGridClick);
}

void CDevicesControlDlg::FlowCountLine() {
    FlowLabels(*this, {kSuccessText, kSuccessCount, kFailText, kFailCount, kDevicesText});
}

// Only status-column cells of body rows showing the error image get a tip, and it is built from
// the device's current record in the store; every other cell gets an empty string.
QString CDevicesControlDlg::StatusTip(int row, int column) const {
    if (column != 3 || row < 1 || row > m_rows.Count() ||
        m_rows.At(row).statusImage != kImageError || m_services.store == nullptr)
        return {};
    const std::optional<ap_info_stu> device = m_services.store->FindDevice(m_rows.At(row).mac);
    if (!device)
        return {};
    return DeviceStatusTip(device->para_status, device->logo_status, device->antitheft_status);
}

// The header row has only the tick-box image; body rows show both their check and status images.
void CDevicesControlDlg::ShowRowImages(int row) {
    if (row == 0) {
        m_grid->SetItemImage(0, 0, m_headerImage);
        return;
    }
    const DeviceRow& shown = m_rows.At(row);
    m_grid->SetItemImage(row, 0, shown.checkImage);
    m_grid->SetItemImage(row, 3, shown.statusImage);
}

// Sorts by MAC in the current direction without flipping m_ascending.
void CDevicesControlDlg::ShowAdapterDevices(const QString& adapterText) {
    UpdateAdapterLabel(adapterText);
    RefreshFromStore(true, m_ascending, u"", SortByMac);
}

void CDevicesControlDlg::UpdateAdapterLabel(const QString& adapterText) {
    auto* label = ControlAs<CTStaticGdiplus>(kAdapterLabel);
    label->setToolTip(adapterText);
    const QString shown = adapterText.size() >= kAdapterNameShown
                              ? adapterText.left(kAdapterNameShown) + QStringLiteral("...")
                              : adapterText;
    label->SetText(TranslateQText(QStringLiteral("NIC:")) + QLatin1Char(' ') + shown);
}

QString CDevicesControlDlg::AdapterLabel() const {
    return ControlAs<CTStaticGdiplus>(kAdapterLabel)->DrawnText();
}

// Used both while a scan runs and while a batch runs: the action buttons, grid and Change are
// disabled, and the busy picture is shown.
void CDevicesControlDlg::SetControlsEnabled(bool on) {
    for (int id : {kAntiTheft, kCustomization, kGrid, kChange})
        Control(id)->setEnabled(on);
    BusyPicture()->setVisible(!on);
    ScanButton()->setEnabled(on);
    ScanButton()->setText(TranslateQText(on ? kScanText : kScanningText));
}

// m_scanAllowed stays false for the whole scan, so a second click is ignored. The manager's and
// the store's devices are cleared before the broadcast so that replies to it are not wiped, and
// m_scan is reset so its count starts fresh.
void CDevicesControlDlg::OnScan() {
    if (!m_scanAllowed || !m_services.Valid())
        return;
    if (!CheckCaptureUsable(*m_services.manager, this))
        return;
    m_scanTimer.stop();
    m_scanAllowed = false;
    SetControlsEnabled(false);
    m_services.manager->ClearDevices();
    m_services.store->DeleteAll();
    m_services.manager->BroadcastDiscovery();
    m_scan = CScanProgress();
    m_scanTimer.start(m_services.Period(kScanTickSeconds), this);
}

// Reached only while the scan timer runs, which OnScan starts only with valid services, so the
// store is used without a check. Steps other than Rebroadcast and Finished leave the scan running
// unchanged.
void CDevicesControlDlg::OnScanTimer() {
    const int count = m_services.store->CountDevices().rows;
    const ScanStep step = m_scan.OnTick(count);
    if (step == ScanStep::Rebroadcast) {
        m_services.manager->BroadcastDiscovery();
    } else if (step == ScanStep::Finished) {
        m_scanTimer.stop();
        m_scanAllowed = true;
        SetControlsEnabled(true);
        RefreshFromStore(true, m_ascending, u"", SortByMac);
    }
}

// With invalid services, or when ListDevices returns nothing, the listing is empty: both counts
// show 0 and a refill empties the grid. With refill false only the counts and sort state change,
// and the rows and their images are left as they are.
void CDevicesControlDlg::RefreshFromStore(bool refill, bool ascending, const std::u16string& filter,
                                          int key) {
    DeviceListing listing;
    if (m_services.Valid())
        listing = m_services.store->ListDevices(key, ascending, filter).value_or(DeviceListing{});
    const std::list<ap_info_stu>& rows = listing.rows;
    const int success = listing.counts.success;
    const int fail = listing.counts.failed;
    m_sortKey = key;
    if (refill)
        FillGrid(rows);
    // The key doubles as the grid column, since 2 is the MAC column and 3 is the status column.
    m_grid->SetSortColumn(key);
    m_grid->SetSortAscending(ascending);
    m_successCount = success;
    m_failCount = fail;
    ControlAs<CTStaticGdiplus>(kSuccessCount)->SetText(QString::number(success));
    ControlAs<CTStaticGdiplus>(kFailCount)->SetText(QString::number(fail));
    // Flowed again because a new count can widen its label, for example going from 9 to 10.
    FlowCountLine();
}

// Clearing both m_rows and the grid rows keeps them in step, because the index that Append returns
// is then used as the grid row.
void CDevicesControlDlg::FillGrid(const std::list<ap_info_stu>& rows) {
    m_rows.Clear();
    m_grid->DeleteNonFixedRows();
    // The listing carries each row's three statuses: the combined result comes from them
    // rather than from one more query per row.
    for (const ap_info_stu& row : rows) {
        // strnlen stops at the end of the fixed MAC array even when the array holds no terminator.
        const std::string mac(row.mac, strnlen(row.mac, sizeof row.mac));
        // Taken before the insert, and the header counts as a row, so the first device is numbered
        // "1".
        const QString number = QString::number(m_grid->GetRowCount());
        const int result = CombineStatuses(row.para_status, row.logo_status, row.antitheft_status);
        const int at = m_rows.Append(mac, StatusImageFor(result));
        m_grid->InsertRow(QString());
        SetGridBodyCell(*m_grid, at, 0, QString());
        SetGridBodyCell(*m_grid, at, 1, number);
        SetGridBodyCell(*m_grid, at, 2, QString::fromLatin1(mac.c_str()));
        SetGridBodyCell(*m_grid, at, 3, QString());
        ShowRowImages(at);
    }
    // Every refill leaves every row unticked, with an unticked header box.
    m_checks.Reset(m_rows.Count());
    m_headerImage = kImageUnselect;
    ShowRowImages(0);
    m_grid->viewport()->update();
}

// A header click on the MAC or result column refills the grid, which clears all ticks, sorted in
// m_ascending order and then flips it: the first click sorts ascending, the next descending. The
// header box ticks or unticks every row, and a body tick box toggles its own row; every click then
// refreshes the header state and the ticked count.
void CDevicesControlDlg::OnGridClick(int row, int column) {
    if (row == 0 && (column == SortByMac || column == SortByResult)) {
        RefreshFromStore(true, m_ascending, u"", column);
        m_ascending = !m_ascending;
    } else if (row == 0 && column == 0) {
        m_checks.ClickHeader();
        const GridImage image = m_checks.TickedCount() > 0 ? kImageSelect : kImageUnselect;
        for (int r = 1; r <= m_rows.Count(); ++r) {
            m_rows.At(r).checkImage = image;
            ShowRowImages(r);
        }
    } else if (row >= 1 && row <= m_rows.Count() && column == 0) {
        m_checks.ToggleRow(row);
        m_rows.At(row).checkImage = m_checks.IsTicked(row) ? kImageSelect : kImageUnselect;
        ShowRowImages(row);
    }
    ShowHeaderState();
    m_grid->viewport()->update();
}

void CDevicesControlDlg::ShowHeaderState() {
    // The check states' header state is used directly as a grid image index.
    m_headerImage = static_cast<GridImage>(m_checks.HeaderState());
    ShowRowImages(0);
    if (auto* ticked = ControlAs<CTStaticGdiplus>(kTickedCount))
        ticked->SetText(QString::number(m_checks.TickedCount()));
}

void CDevicesControlDlg::CollectSelectedDevices() {
    m_selected.clear();
    for (int row : m_checks.TickedRows())
        m_selected.push_back(m_rows.At(row).mac);
}

// With nothing ticked only the note is shown and no signal goes out. m_selected is kept because
// OnBatchStart builds the batch from it.
void CDevicesControlDlg::HandOver(PageId pageId) {
    CollectSelectedDevices();
    if (m_selected.empty()) {
        CNoteDlg note(TranslateQText(QStringLiteral("Note")),
                      TranslateQText(QStringLiteral("Please select the devices!")), false, this);
        note.DoModal();
        return;
    }
    emit devicesHandedOver(pageId, m_selected);
}

void CDevicesControlDlg::OnCustomization() {
    HandOver(PageId::Customization);
}

void CDevicesControlDlg::OnAntiTheft() {
    HandOver(PageId::AntiTheft);
}

void CDevicesControlDlg::OnChange() {
    emit adapterChangeRequested();
    m_checks.ClearAll();
}

// Every row's status image is cleared before the batch starts. Any earlier batch timers are
// stopped first, and without valid services no batch progress is created.
void CDevicesControlDlg::OnBatchStart() {
    for (int row = 1; row <= m_rows.Count(); ++row) {
        m_rows.At(row).statusImage = kImageNone;
        ShowRowImages(row);
    }
    m_grid->viewport()->update();
    SetControlsEnabled(false);
    StopBatchTimers();
    if (m_services.Valid())
        m_batch = std::make_unique<CBatchProgress>(*m_services.store, m_selected);
    m_pollTimer.start(m_services.Period(kResultPollSeconds), this);
    m_countTimer.start(m_services.Period(kCountRefreshSeconds), this);
    m_endTimer.start(m_services.Period(kEndCheckSeconds), this);
}

void CDevicesControlDlg::StopBatchTimers() {
    m_endTimer.stop();
    m_pollTimer.stop();
    m_countTimer.stop();
}

// PollResults reports each device result through the callback, and the callback updates that
// device's row.
void CDevicesControlDlg::OnPollTimer() {
    if (m_batch)
        m_batch->PollResults(
            [this](const std::string& mac, DeviceResult result) { UpdateDeviceRow(mac, result); });
}

// Updates only the counts, leaving the rows and their images as they are.
void CDevicesControlDlg::OnCountTimer() {
    RefreshFromStore(false, m_ascending, u"", SortByMac);
}

// A batch that has not ended waits for the next tick; with no batch progress the batch ends at
// once. Clearing m_selected means the next handover collects the ticked rows afresh.
void CDevicesControlDlg::OnEndTimer() {
    if (m_batch && !m_batch->OnEndCheck())
        return;
    StopBatchTimers();
    m_selected.clear();
    m_batch.reset();
    SetControlsEnabled(true);
}

// A MAC with no row found leaves the rows unchanged. Every result, found or not, resets the header
// box and clears all ticks.
void CDevicesControlDlg::UpdateDeviceRow(const std::string& mac, int result) {
    if (const int row = m_rows.Find(mac); row > 0) {
        m_rows.At(row).checkImage = kImageUnselect;
        m_rows.At(row).statusImage = StatusImageFor(result);
        ShowRowImages(row);
        m_grid->viewport()->update();
    }
    m_headerImage = kImageUnselect;
    ShowRowImages(0);
    m_checks.ClearAll();
}

void CDevicesControlDlg::timerEvent(QTimerEvent* event) {
    const int id = event->timerId();
    if (id == m_scanTimer.timerId())
        OnScanTimer();
    else if (id == m_pollTimer.timerId())
        OnPollTimer();
    else if (id == m_countTimer.timerId())
        OnCountTimer();
    else if (id == m_endTimer.timerId())
        OnEndTimer();
    // Every timer event, including ones not matched above, is also passed to CTDialog::timerEvent.
    CTDialog::timerEvent(event);
}

} // namespace lumicord
