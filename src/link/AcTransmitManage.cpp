/*
 * Runs link-layer discovery and transfers on the chosen adapter. Init starts two threads. The
 * capture thread reads frames, queues discovery replies from device addresses into m_replies and
 * signals m_newReply, and turns other recognised messages into result-log lines and transfer
 * outcomes. The dispatch thread wakes on that event, takes every queued reply and passes each to
 * the device list and the store. StopThreads sets both stop flags, wakes both threads and joins
 * them.
 */
#include "link/AcTransmitManage.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>

#include "base/DiagnosticLog.h"
#include "link/DiscoveredDevice.h"
#include "link/LinkEndpoint.h"
#include "link/LinkOutcome.h"
#include "platform/LocalClock.h"
#include "platform/OpenFileLimit.h"
#include "records/CSqlManagement.h"
#include "records/ResultLog.h"

namespace lumicord {
namespace {

// The read timeout, in milliseconds, passed to every endpoint opened here.
constexpr int kLinkReadTimeoutMs = 1;
// How long Init waits for the capture thread to open its endpoint.
constexpr std::chrono::seconds kListenWait{2};
// How long the capture thread leaves a failing endpoint alone before reading again.
constexpr std::chrono::milliseconds kCaptureErrorPause{10};

// Stamps a reply with the local time it is handled, as YYYY-MM-DD HH:MM:SS.
std::string FoundTimeText() {
    const LocalTime now = ReadLocalTime();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    return text;
}

// std::thread throws system_error when no thread can be created; that becomes false, so Init logs
// it and returns.
template <class Routine> bool StartThread(std::thread& thread, Routine routine) {
    try {
        thread = std::thread(std::move(routine));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace

AcTransmitManage::AcTransmitManage(CSqlManagement& store, CResultLog& resultLog,
                                   std::size_t maxDevices)
    : m_store(store), m_resultLog(resultLog), m_newReply(std::make_unique<CAutoResetEvent>()),
      m_devices(maxDevices), m_transfers(store) {
    // Every running transfer keeps its file open: a thousand of them need more descriptors
    // than the usual soft limit of 1024.
    RaiseOpenFileLimit();
}

// Transfers get up to two seconds to stop before the threads are joined.
AcTransmitManage::~AcTransmitManage() {
    StopTransfers(std::chrono::seconds(2));
    StopThreads();
}

void AcTransmitManage::StopThreads() {
    // The flags are set before the wakeups so a woken thread sees them. They are cleared after
    // joining, so the threads of a later Init run.
    m_stopCapture = true;
    m_stopDispatch = true;
    if (m_captureWake)
        m_captureWake->Signal();
    if (m_newReply)
        m_newReply->Set();
    if (m_captureThread.joinable())
        m_captureThread.join();
    if (m_dispatchThread.joinable())
        m_dispatchThread.join();
    m_stopCapture = false;
    m_stopDispatch = false;
}

bool AcTransmitManage::Init() {
    StopThreads();

    // Replaced only after the old threads are joined; the dispatch thread keeps the raw pointer
    // until the next Init or destruction, and both of those join first.
    m_newReply.reset(new (std::nothrow) CAutoResetEvent);
    if (!m_newReply) {
        WriteDiagnosticLine(__PRETTY_FUNCTION__, kDiagnosticError, __LINE__,
                            "create event_manage_discover fail");
        return false;
    }
    m_captureWake.reset(new (std::nothrow) CWakeupFd);
    // The capture thread gets its own copy of the adapter state: it may change while the
    // thread runs only through a later Init.
    const std::string device = m_captureDevice;
    // Without a working wakeup descriptor, the capture thread is given -1 as its stop descriptor.
    const int wakeFd = m_captureWake && m_captureWake->Valid() ? m_captureWake->Fd() : -1;
    // Shared with the capture thread, which may still be signalling it when Init returns.
    const auto listening = std::make_shared<CAutoResetEvent>();
    if (!StartThread(m_captureThread, [this, device, mac = m_adapterMac, wakeFd, listening] {
            CaptureThread(device, mac, wakeFd, listening.get());
        })) {
        WriteDiagnosticLine(__PRETTY_FUNCTION__, kDiagnosticError, __LINE__,
                            "create thread_recv_discover fail");
        return false;
    }
    // Init waits up to two seconds for the endpoint to be opened and filtered, and then goes on
    // whether or not the event came.
    listening->WaitFor(kListenWait);
    if (!StartThread(m_dispatchThread,
                     [this, event = m_newReply.get()] { DispatchThread(event); })) {
        WriteDiagnosticLine(__PRETTY_FUNCTION__, kDiagnosticError, __LINE__,
                            "create thread_manage_discover fail");
        return false;
    }
    return true;
}

// A fresh sender endpoint is opened for each broadcast; nothing is sent when it cannot be opened.
void AcTransmitManage::BroadcastDiscovery() {
    auto endpoint =
        CLinkEndpoint::Open(m_captureDevice, kLinkReadTimeoutMs, EndpointUse::DiscoverySender);
    if (!endpoint)
        return;
    endpoint->Send(BuildDiscoveryRequest(m_adapterMac));
}

void AcTransmitManage::ClearDevices() {
    m_devices.Clear();
}

void AcTransmitManage::RefreshAdapters(std::vector<local_adapter_stu>& adapters) {
    std::lock_guard lock(m_adapterLock);
    adapters = EnumerateLocalAdapters();
}

// Copies the first m_adapterMac.size() bytes of the adapter address. A running capture thread
// keeps its own copy until the next Init.
void AcTransmitManage::ChooseAdapter(const local_adapter_stu& adapter) {
    std::memcpy(m_adapterMac.data(), adapter.address, m_adapterMac.size());
    FindCaptureDevice(adapter);
}

bool AcTransmitManage::FindCaptureDevice(const local_adapter_stu& adapter) {
    return lumicord::FindCaptureDevice(adapter, m_captureDevice);
}

// Opens a sender endpoint and drops it at once; on failure `why` receives the reason.
bool AcTransmitManage::ProbeCapture(std::string& why) const {
    return CLinkEndpoint::Open(m_captureDevice, kLinkReadTimeoutMs, EndpointUse::DiscoverySender,
                               &why) != nullptr;
}

bool AcTransmitManage::StartTransmitJob(const TransmitJob& job) {
    return m_transfers.Start(job, m_captureDevice);
}

bool AcTransmitManage::StopTransfers(std::chrono::milliseconds bound) {
    return m_transfers.StopAll(bound);
}

void AcTransmitManage::CaptureThread(std::string device, MacAddress adapterMac, int stopFd,
                                     CAutoResetEvent* listening) {
    ++m_runningThreads;
    auto endpoint = CLinkEndpoint::Open(device, kLinkReadTimeoutMs, EndpointUse::Capture);
    if (endpoint) {
        endpoint->SetFilter(CaptureThreadFilterExpression(adapterMac));
        // Reads never block; the thread sleeps in poll until a frame or the stop arrives.
        endpoint->SetNonBlocking(true);
        endpoint->SetInboundOnly();
    }
    // Set even when the open failed, so Init does not wait the full two seconds; that thread then
    // exits at once.
    listening->Set(); // Init may go on
    if (endpoint) {
        while (!m_stopCapture) {
            LinkFrame frame;
            const ReceiveResult received = endpoint->Receive(frame);
            if (received == ReceiveResult::Frame) {
                HandleCaptured(frame, adapterMac);
                continue;
            }
            if (received == ReceiveResult::Error) {
                const auto until = std::chrono::steady_clock::now() + kCaptureErrorPause;
                // After an error it waits up to 10 ms, or until the stop descriptor fires, so a
                // failing endpoint does not spin.
                WaitReadable(-1, stopFd, &until);
                continue;
            }
            // With no frame and no error, it sleeps until the endpoint is readable or the stop
            // descriptor fires.
            WaitReadable(endpoint->SelectableFd(), stopFd, nullptr);
        }
    }
    --m_runningThreads;
}

void AcTransmitManage::HandleCaptured(const LinkFrame& frame, const MacAddress& adapterMac) {
    const std::uint16_t msgType = frame.msg_type.get();
    const std::uint16_t opCode = frame.op_code.get();
    if (msgType == MsgDiscover && opCode == OpReply) {
        MacAddress source;
        std::memcpy(source.data(), frame.src_mac, source.size());
        // Replies from an address IsDeviceAddress rejects for this adapter are dropped; the event
        // is set only when Push reports true.
        if (!IsDeviceAddress(source, adapterMac))
            return;
        if (m_replies.Push(frame))
            m_newReply->Set();
        return;
    }
    // Any type and op code pair that OutcomeOf does not know is ignored.
    const std::optional<LinkOutcome> outcome = OutcomeOf(msgType, opCode);
    if (!outcome)
        return;
    const std::string mac = MacText(frame.src_mac);
    m_resultLog.Write(outcome->logKind, mac, outcome->success);
    m_transfers.RecordOutcome(outcome->column, mac, outcome->code);
}

void AcTransmitManage::DispatchThread(CAutoResetEvent* newReply) {
    ++m_runningThreads;
    for (;;) {
        // The event resets on each wake, so several Sets before one Wait give a single wake;
        // DispatchReplies therefore takes every queued reply.
        newReply->Wait();
        // The stop flag is checked after each wake, before any reply is handled.
        if (m_stopDispatch)
            break;
        DispatchReplies();
    }
    --m_runningThreads;
}

void AcTransmitManage::DispatchReplies() {
    for (const LinkFrame& reply : m_replies.TakeAll())
        HandleDiscoveryReply(reply);
}

void AcTransmitManage::HandleDiscoveryReply(const LinkFrame& reply) {
    const ap_discover_stu device = DiscoveredDevice(MacText(reply.src_mac), FoundTimeText(), reply);
    m_devices.AddIfNew(device,
                       [this](const ap_discover_stu& entered) { m_store.AddDevice(entered); });
}

} // namespace lumicord
