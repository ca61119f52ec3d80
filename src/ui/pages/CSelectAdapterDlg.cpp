/*
 * Adapter selection page: fills a combo box with the manager's network adapters, chooses the
 * remembered or first one, and runs a device scan on request. A scan checks that the capture
 * device can be opened, empties the manager's device list and the result store, broadcasts
 * discovery and starts a timer. On each tick CScanProgress gets the store's row count and answers
 * whether to broadcast again or stop. Stopping emits scanFinished with the adapter's text. m_idle
 * and the disabled start button keep a second scan from starting while one runs.
 */
#include "ui/pages/CSelectAdapterDlg.h"

#include <QTimerEvent>
#include <list>
#include <vector>

#include "link/AcTransmitManage.h"
#include "records/CSqlManagement.h"
#include "ui/pages/CaptureCheck.h"
#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CCustomComboBox.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTPicture.h"
#include "ui/toolkit/CTStaticGdiplus.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/WindowTranslation.h"

namespace lumicord {
namespace {
constexpr int kTemplate = 160;
constexpr int kLogo = 1191;
constexpr int kTitle = 1131;
constexpr int kAdapterList = 1013;
constexpr int kStartScan = 1241;
constexpr int kBusy = 1190;
constexpr int kFooter = 1189;
// Passed to the services' Period, which turns it into the timer's interval.
constexpr int kScanTickSeconds = 1; // the scan timer's period, in the pages' seconds
const QString kYaHei = QStringLiteral("Microsoft YaHei");

// The scan's progress is measured by the number of device rows in the result store.
int StoreRowCount(CSqlManagement& store) {
    return store.CountDevices().rows;
}

} // namespace

CSelectAdapterDlg::CSelectAdapterDlg(const CPageServices& services, QWidget* parent)
    : CTDialog(kTemplate, parent), m_services(services) {
    TranslateWindow(this);
    StyleControls();
    // Corners are rounded over the dialog's rectangle once styling has set its fill.
    SetRoundCorners(this, rect());
    // The list is filled at construction, so an adapter is chosen before the user acts.
    RefreshAdapterList();
}

CCustomComboBox* CSelectAdapterDlg::AdapterList() const {
    return ControlAs<CCustomComboBox>(kAdapterList);
}

CTButtonPicture* CSelectAdapterDlg::StartButton() const {
    return ControlAs<CTButtonPicture>(kStartScan);
}

CTPicture* CSelectAdapterDlg::BusyPicture() const {
    return ControlAs<CTPicture>(kBusy);
}

void CSelectAdapterDlg::StyleControls() {
    const CSkinPaths& skin = ApplicationSkinPaths();
    SetFill(ApplicationSettings().childBkColor);

    CTPicture* logo = AttachControl(kLogo, new CTPicture(this));
    if (logo->Load(SkinFile(skin.brimlaLogo)))
        logo->Draw();
    // The busy picture is loaded now but hidden until a scan runs.
    CTPicture* busy = AttachControl(kBusy, new CTPicture(this));
    if (busy->Load(SkinFile(skin.waitSearch)))
        busy->Draw();
    busy->hide();

    CCustomComboBox* list = AttachControl(kAdapterList, new CCustomComboBox(this));
    list->SetFontFace(kYaHei);
    list->SetArrowImages(SkinFile(skin.comboxDown));
    list->m_faceHeight = 24; // an edit field 18 high inside the frame
    list->m_itemHeight = 20;
    list->m_listBackground = MakeColorRef(255, 255, 255);
    list->m_faceFill = MakeColorRef(255, 255, 255);
    list->m_highlightFill = MakeColorRef(251, 232, 233);
    list->m_highlightText = MakeColorRef(216, 34, 40);
    list->m_itemText = MakeColorRef(50, 50, 50);
    list->m_faceBorder = MakeColorRef(180, 180, 180);
    list->m_faceBorderActive = MakeColorRef(216, 34, 40);
    if (auto* title = ControlAs<CTStaticGdiplus>(kTitle)) {
        title->SetFont(20, 500, false, false, kYaHei, false);
        title->SetTextColor(MakeColorRef(128, 128, 128));
        title->SetAlignment(kStaticCentre);
        title->Redraw();
    }
    if (auto* footer = ControlAs<CTStaticGdiplus>(kFooter)) {
        footer->SetFont(13, 0, false, false, kYaHei, false);
        footer->SetTextColor(MakeColorRef(180, 180, 180));
        footer->SetAlignment(kStaticCentre);
        footer->Redraw();
    }
    CTButtonPicture* start = StartButton();
    start->SetImages(SkinFile(skin.scanBtnNormal), SkinFile(skin.scanBtnOver),
                     SkinFile(skin.scanBtnDown), SkinFile(skin.scanBtnDisable));
    start->SetTextColors(MakeColorRef(255, 255, 255), MakeColorRef(255, 255, 255),
                         MakeColorRef(255, 255, 255));
    start->SetFontHeight(17);
    start->SetFontWeight(400);
    start->SetFaceName(kYaHei);
    // The start button's only handler; OnStartScan ignores clicks while a scan runs.
    connect(start, &QPushButton::clicked, this, &CSelectAdapterDlg::OnStartScan);
}

void CSelectAdapterDlg::RefreshAdapterList() {
    CCustomComboBox* list = AdapterList();
    std::vector<local_adapter_stu> adapters;
    // Without valid services no adapters are fetched: the list is emptied and nothing is chosen.
    if (m_services.Valid())
        m_services.manager->RefreshAdapters(adapters);
    list->ResetContent();
    for (const local_adapter_stu& adapter : adapters)
        list->AddItem(ToQString(AdapterDisplayText(adapter)));
    if (adapters.empty())
        return;
    if (!m_rememberedAdapter.isEmpty()) {
        // Entries are added in the order of `adapters`, so a list index is also the index of that
        // adapter.
        const int found = list->findText(m_rememberedAdapter, Qt::MatchExactly);
        if (found >= 0) {
            list->SetCurSel(found);
            m_services.manager->ChooseAdapter(adapters[static_cast<std::size_t>(found)]);
            return;
        }
    }
    // When no entry matches the remembered text, the first adapter is chosen and its text becomes
    // the one remembered.
    m_rememberedAdapter = list->GetItemText(0);
    list->SetCurSel(0);
    m_services.manager->ChooseAdapter(adapters.front());
}

void CSelectAdapterDlg::SetScanning(bool scanning) {
    // The button is disabled and its text changed while scanning; the busy picture shows for the
    // same span.
    m_idle = !scanning;
    BusyPicture()->setVisible(scanning);
    StartButton()->setEnabled(!scanning);
    StartButton()->setText(TranslateQText(scanning ? QStringLiteral("Scanning for devices   ")
                                                   : QStringLiteral("Start Scan")));
}

void CSelectAdapterDlg::OnStartScan() {
    if (!m_idle || !m_services.Valid())
        return;
    const int selected = AdapterList()->GetCurSel();
    // No selection means the list was empty; the note is shown, and the list is refreshed in case
    // adapters have appeared.
    if (selected < 0) {
        CNoteDlg note(TranslateQText(QStringLiteral("Note")),
                      TranslateQText(QStringLiteral("Ensure the computer's NIC is enabled!")),
                      false, this);
        note.DoModal();
        RefreshAdapterList();
        return;
    }
    // Stops any timer left from an earlier scan before a new one starts.
    m_scanTimer.stop();
    SetScanning(true);

    AcTransmitManage& manager = *m_services.manager;
    std::vector<local_adapter_stu> adapters;
    manager.RefreshAdapters(adapters);
    // The adapters are fetched again; if the list shrank so that the selected index is past its
    // end, no adapter is chosen and the manager keeps its earlier one.
    const bool chosen = static_cast<std::size_t>(selected) < adapters.size();
    if (chosen) {
        m_rememberedAdapter = ToQString(AdapterDisplayText(adapters[std::size_t(selected)]));
        manager.ChooseAdapter(adapters[static_cast<std::size_t>(selected)]);
    }
    // A scan on a device that cannot be opened would find nothing and pass for an empty
    // segment: say why instead and stay idle.
    if (!CheckCaptureUsable(manager, this)) {
        SetScanning(false);
        return;
    }
    if (chosen)
        manager.Init();
    manager.ClearDevices();
    // The store is emptied so the row count on each tick counts only devices found by this scan.
    m_services.store->DeleteAll();
    manager.BroadcastDiscovery();
    // A fresh CScanProgress, so the previous scan's counts have no effect.
    m_scan = CScanProgress();
    m_scanTimer.start(m_services.Period(kScanTickSeconds), this);
}

void CSelectAdapterDlg::OnScanTimer() {
    // Rebroadcast sends discovery again; Finished stops the timer and ends the scan; any other
    // step waits for the next tick.
    const ScanStep step = m_scan.OnTick(StoreRowCount(*m_services.store));
    if (step == ScanStep::Rebroadcast)
        m_services.manager->BroadcastDiscovery();
    else if (step == ScanStep::Finished)
        EndScan();
}

void CSelectAdapterDlg::EndScan() {
    m_scanTimer.stop();
    SetScanning(false);
    // The signal carries the text of the adapter the scan used, or the last one chosen by a
    // refresh.
    emit scanFinished(m_rememberedAdapter);
}

void CSelectAdapterDlg::timerEvent(QTimerEvent* event) {
    // Every timer event, the scan timer's included, also goes to the base class.
    if (event->timerId() == m_scanTimer.timerId())
        OnScanTimer();
    CTDialog::timerEvent(event);
}

} // namespace lumicord
