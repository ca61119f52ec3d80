#include "ui/pages/BackgroundSheetOpener.h"

#include <QObject>
#include <mutex>
#include <thread>

namespace lumicord {

// Emitted on the worker thread once the result is in the link; queued to the UI thread.
class CSheetOpenedSignal : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// What the worker shares with the UI thread: the result, and where to signal it, or null once
// nobody listens.
struct CBackgroundSheetOpener::Link {
    std::mutex mutex;
    CSheetOpenedSignal* signal = nullptr;
    bool opened = false;
    std::string note;
};

CBackgroundSheetOpener::CBackgroundSheetOpener()
    : m_link(std::make_shared<Link>()), m_signal(std::make_unique<CSheetOpenedSignal>()) {
    m_link->signal = m_signal.get();
    // Delivered to the signal object itself: a call still queued when this opener goes is
    // discarded with it.
    QObject::connect(
        m_signal.get(), &CSheetOpenedSignal::opened, m_signal.get(), [this] { Deliver(); },
        Qt::QueuedConnection);
}

CBackgroundSheetOpener::~CBackgroundSheetOpener() {
    const std::lock_guard lock(m_link->mutex);
    m_link->signal = nullptr;
}

bool CBackgroundSheetOpener::Start(const std::string& sheetPath, SheetOpener opener, Done done) {
    if (m_running)
        return false;
    m_running = true;
    m_done = std::move(done);
    std::thread([link = m_link, sheetPath, opener = std::move(opener)] {
        std::string note;
        const bool opened = OpenDeviceSheet(sheetPath, opener, note);
        // Emitting under the lock: the destructor cannot slip in between the check and the
        // emission.
        const std::lock_guard lock(link->mutex);
        link->opened = opened;
        link->note = std::move(note);
        if (link->signal != nullptr)
            emit link->signal->opened();
    }).detach();
    return true;
}

void CBackgroundSheetOpener::Deliver() {
    bool opened = false;
    std::string note;
    {
        const std::lock_guard lock(m_link->mutex);
        opened = m_link->opened;
        note = m_link->note;
    }
    m_running = false;
    m_done(opened, note);
}

} // namespace lumicord

#include "BackgroundSheetOpener.moc"
