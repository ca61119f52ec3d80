// The link of every transfer on one adapter: one inbound capture endpoint for link frames, one
// send-only socket, and one thread that drives every transfer's frames. It hands each frame
// it reads to the transfers waiting on its source MAC (a transfer sees every link frame its
// device sends, addressed to anyone, and no other device's), sends the next frame as soon as
// one is acknowledged, and sleeps until a frame arrives or a transfer's next resend or
// failure is due. The kernel then filters each frame once however many transfers run, and no
// thread wakes per frame but this one. The thread reads frames, reads the clock and waits; what
// follows from a frame or from the time is CTransferSchedule's, which the thread owns.
//
// Threads: Run and StopTransfers may be called from any thread; a transfer lives on the stack
// of its Run and is handed to the path's thread under m_lock, which ends it by setting `done`
// under the transfer's own lock. Everything else is the path thread's.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/LinkEndpoint.h"
#include "link/MacText.h"
#include "link/TransferSchedule.h"
#include "platform/FrameSendSocket.h"
#include "platform/WakeupFd.h"

namespace lumicord {

class CTransferPath {
public:
    // Opens both ends on `device` and starts the thread; null when either end cannot be opened
    // or the thread cannot be made.
    static std::shared_ptr<CTransferPath> Open(const std::string& device);
    ~CTransferPath();
    CTransferPath(const CTransferPath&) = delete;
    CTransferPath& operator=(const CTransferPath&) = delete;

    // Sends the frames of `source` to `device` and waits until the last is acknowledged
    // (Acknowledged), one was not (Failed) or the transfers were stopped (Stopped).
    // `counters` (optional) receives the counts of the last frame as they stood at the end.
    WaitResult Run(const MacAddress& device, CFrameSource& source,
                   WaitCounters* counters = nullptr);
    // Ends every transfer running now or later with Stopped.
    void StopTransfers();

    // Frames the kernel dropped because the receive buffer was full, since opening.
    std::uint64_t DroppedFrames() const { return m_receiver->DroppedFrames(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Transfer;

    CTransferPath(std::unique_ptr<CLinkEndpoint> receiver,
                  std::unique_ptr<CFrameSendSocket> sender);
    void Loop();
    void TakeNewTransfers();
    static void End(Transfer& transfer, WaitResult result, const WaitCounters& counters);

    std::unique_ptr<CLinkEndpoint> m_receiver;
    std::unique_ptr<CFrameSendSocket> m_sender;
    CWakeupFd m_wake; // new transfers, a stop, or closing
    std::atomic<bool> m_closing{false};

    // Shared with the callers of Run, under m_lock.
    std::mutex m_lock;
    std::vector<Transfer*> m_new;
    bool m_stopped = false;

    CTransferSchedule m_schedule; // the thread's own
    std::thread m_thread;
};

} // namespace lumicord
