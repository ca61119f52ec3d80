// Runs the spreadsheet opener on a thread of its own, so that the window keeps painting and
// answering (and the program can still be closed) while the user edits the sheet.
//
// Threading: Start, Running and the destructor are called on the UI thread. The opener runs
// on a detached worker thread, which leaves its result under the link's lock and emits a
// signal queued to an object of this opener's; `done` then runs on the UI thread, and never
// once this object is gone: a sheet still open when the page is destroyed is left to the user
// and its result dropped.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/SheetOpener.h"

namespace lumicord {

class CSheetOpenedSignal;

class CBackgroundSheetOpener {
public:
    using Done = std::function<void(bool opened, const std::string& note)>;

    CBackgroundSheetOpener();
    ~CBackgroundSheetOpener();
    CBackgroundSheetOpener(const CBackgroundSheetOpener&) = delete;
    CBackgroundSheetOpener& operator=(const CBackgroundSheetOpener&) = delete;

    // Opens `sheetPath` with `opener` (OpenDeviceSheet's rules) and calls `done` with the
    // outcome. False, and nothing started, while an earlier sheet is still open.
    bool Start(const std::string& sheetPath, SheetOpener opener, Done done);
    bool Running() const { return m_running; }

private:
    struct Link;
    void Deliver();

    std::shared_ptr<Link> m_link;
    std::unique_ptr<CSheetOpenedSignal> m_signal;
    Done m_done;
    bool m_running = false;
};

} // namespace lumicord
