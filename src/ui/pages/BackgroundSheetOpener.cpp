#include "ui/pages/BackgroundSheetOpener.h"

#include <QMetaObject>
#include <QObject>
#include <mutex>
#include <thread>

namespace lumicord {

// What the worker shares with the UI thread: where to deliver, or null once nobody listens.
struct CBackgroundSheetOpener::Link {
    std::mutex mutex;
    QObject* context = nullptr;
};

CBackgroundSheetOpener::CBackgroundSheetOpener(QObject* context)
    : m_link(std::make_shared<Link>()) {
    m_link->context = context;
}

CBackgroundSheetOpener::~CBackgroundSheetOpener() {
    const std::lock_guard lock(m_link->mutex);
    m_link->context = nullptr;
}

bool CBackgroundSheetOpener::Start(const std::string& sheetPath, SheetOpener opener, Done done) {
    if (m_running)
        return false;
    m_running = true;
    // Runs on the UI thread, only while this object lives (see the worker below).
    Done finish = [this, done = std::move(done)](bool opened, const std::string& note) {
        m_running = false;
        done(opened, note);
    };
    std::thread([link = m_link, sheetPath, opener = std::move(opener), finish = std::move(finish)] {
        std::string note;
        const bool opened = OpenDeviceSheet(sheetPath, opener, note);
        // Posting under the lock: the destructor cannot slip in between the check and the
        // post, and an event posted to a context that is destroyed later is discarded.
        const std::lock_guard lock(link->mutex);
        if (link->context != nullptr)
            QMetaObject::invokeMethod(
                link->context,
                [link, finish, opened, note] {
                    // This object may have gone while the call waited in the queue.
                    if (link->context != nullptr)
                        finish(opened, note);
                },
                Qt::QueuedConnection);
    }).detach();
    return true;
}

} // namespace lumicord
