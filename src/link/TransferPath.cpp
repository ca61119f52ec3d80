#include "link/TransferPath.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "link/MacText.h"

namespace lumicord {
namespace {

// How long the thread leaves a failing endpoint alone before reading again.
constexpr std::chrono::milliseconds kErrorPause{10};
// Frames handed on before the due resends and failures are looked at, so a flood does not
// hold them up.
constexpr int kFrameBatch = 64;
// Resends and failures fall due on this grid, at most 10 ms late, so that a thousand waiting
// transfers wake the thread a hundred times a second rather than a thousand.
using TimerGrid = std::chrono::duration<std::int64_t, std::ratio<1, 100>>;

} // namespace

struct CTransferPath::Transfer {
    MacAddress device{};
    CFrameSource* source = nullptr;

    // Set by the thread when the transfer ends; Run waits for `done`.
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    WaitResult result = WaitResult::Failed;
    WaitCounters counters;
};

std::shared_ptr<CTransferPath> CTransferPath::Open(const std::string& device) {
    auto receiver = CLinkEndpoint::Open(device, 1, EndpointUse::TransferPath);
    if (!receiver || !receiver->SetFilter(kLinkProtocolFilter) || !receiver->SetNonBlocking(true))
        return nullptr;
    // The frames this process sends never concern a transfer; leaving them out spares the
    // kernel a filter run per frame sent.
    receiver->SetInboundOnly();
    auto sender = CFrameSendSocket::Open(device);
    if (!sender)
        return nullptr;
    std::shared_ptr<CTransferPath> path(new (std::nothrow)
                                            CTransferPath(std::move(receiver), std::move(sender)));
    if (!path || !path->m_wake.Valid())
        return nullptr;
    try {
        path->m_thread = std::thread([raw = path.get()] { raw->Loop(); });
    } catch (const std::system_error&) {
        return nullptr;
    }
    return path;
}

CTransferPath::CTransferPath(std::unique_ptr<CLinkEndpoint> receiver,
                             std::unique_ptr<CFrameSendSocket> sender)
    : m_receiver(std::move(receiver)), m_sender(std::move(sender)),
      m_schedule([this](const LinkFrame& frame) { m_sender->Send(&frame, kLinkFrameSize); }) {}

CTransferPath::~CTransferPath() {
    m_closing = true;
    m_wake.Signal();
    if (m_thread.joinable())
        m_thread.join();
}

WaitResult CTransferPath::Run(const MacAddress& device, CFrameSource& source,
                              WaitCounters* counters) {
    Transfer transfer;
    transfer.device = device;
    transfer.source = &source;
    {
        std::lock_guard lock(m_lock);
        if (m_stopped || m_closing)
            return WaitResult::Stopped;
        m_new.push_back(&transfer);
    }
    m_wake.Signal();
    std::unique_lock lock(transfer.lock);
    transfer.ended.wait(lock, [&] { return transfer.done; });
    if (counters != nullptr)
        *counters = transfer.counters;
    return transfer.result;
}

void CTransferPath::StopTransfers() {
    {
        std::lock_guard lock(m_lock);
        m_stopped = true;
    }
    m_wake.Signal();
}

void CTransferPath::Loop() {
    LinkFrame frame;
    PollWake woke = PollWake::Readable; // look at everything on the first pass
    while (!m_closing) {
        if (woke == PollWake::Woken)
            m_wake.Drain();
        TakeNewTransfers();
        int handed = 0;
        ReceiveResult received = ReceiveResult::Timeout;
        // The buffer is read only when poll said so: an empty read costs a system call.
        if (woke == PollWake::Readable) {
            while (handed < kFrameBatch &&
                   (received = m_receiver->Receive(frame)) == ReceiveResult::Frame) {
                m_schedule.OnFrame(frame, Clock::now());
                ++handed;
            }
        }
        const Clock::time_point now = Clock::now();
        m_schedule.OnTime(now);
        if (handed == kFrameBatch) {
            woke = PollWake::Readable; // more may be waiting
            continue;
        }
        Clock::time_point deadline = m_schedule.NextDue();
        if (deadline != Clock::time_point::max())
            deadline = Clock::time_point(std::chrono::ceil<TimerGrid>(deadline.time_since_epoch()));
        const bool watch = received != ReceiveResult::Error;
        if (!watch)
            deadline = std::min(deadline, now + kErrorPause);
        woke = WaitReadable(watch ? m_receiver->SelectableFd() : -1, m_wake.Fd(),
                            deadline == Clock::time_point::max() ? nullptr : &deadline);
        if (woke == PollWake::Timeout && !watch)
            woke = PollWake::Readable; // try the failing endpoint again
    }
    {
        std::lock_guard lock(m_lock);
        m_stopped = true;
    }
    TakeNewTransfers();
}

void CTransferPath::TakeNewTransfers() {
    std::vector<Transfer*> fresh;
    bool stopped = false;
    {
        std::lock_guard lock(m_lock);
        fresh.swap(m_new);
        stopped = m_stopped;
    }
    if (stopped) {
        for (Transfer* transfer : fresh)
            End(*transfer, WaitResult::Stopped, WaitCounters{});
        m_schedule.EndAll(WaitResult::Stopped);
        return;
    }
    const Clock::time_point now = Clock::now();
    for (Transfer* transfer : fresh) {
        m_schedule.Begin(
            transfer->device, *transfer->source,
            [transfer](WaitResult result, const WaitCounters& counters) {
                End(*transfer, result, counters);
            },
            now);
    }
}

void CTransferPath::End(Transfer& transfer, WaitResult result, const WaitCounters& counters) {
    // Notified under its lock: Run may return and end the transfer's life as soon as the lock
    // is released, and nothing here touches it afterwards.
    std::lock_guard lock(transfer.lock);
    transfer.counters = counters;
    transfer.result = result;
    transfer.done = true;
    transfer.ended.notify_one();
}

} // namespace lumicord
