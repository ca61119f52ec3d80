/*
 * Runs every simulated device on one network interface. The constructor builds the devices and an
 * index from MAC to position, Open sets up the capture endpoint and the raw sender, and Run polls
 * the capture and a signal descriptor until the duration ends or a signal arrives. Each captured
 * frame goes to the device it is addressed to, or to all devices for a broadcast discovery.
 * Replies are sent directly or put in a priority queue of due times; reorder-release timers share
 * that queue and are marked with a device index. Completed transfers are written to files, and
 * PrintSummary reports the counters after the run.
 */
#include "SimEngine.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "link/MacText.h"

namespace lumicord::devsim {
namespace {

// A queued frame is sent at most this many times in total before it is counted in m_sendFailures.
constexpr int kSendTries = 5; // a full send queue is tried again 1 ms later

} // namespace

// Devices are numbered from 1. The map stores the index the new device is about to take, so
// m_byMac stays valid however the vector grows.
CSimEngine::CSimEngine(SimOptions options) : m_options(std::move(options)) {
    m_devices.reserve(static_cast<std::size_t>(m_options.count));
    for (int number = 1; number <= m_options.count; ++number) {
        const MacAddress mac = DeviceMac(m_options.macBase, number);
        m_byMac.emplace(MacKey(mac.data()), m_devices.size());
        m_devices.emplace_back(mac, BehaviourOf(m_options, number));
    }
}

bool CSimEngine::Open() {
    m_endpoint = CLinkEndpoint::Open(m_options.interfaceName, 1, EndpointUse::Capture);
    if (!m_endpoint) {
        std::fprintf(stderr,
                     "lumicord-devsim: cannot open interface %s (root or CAP_NET_RAW needed)\n",
                     m_options.interfaceName.c_str());
        return false;
    }
    // Any failed setup step is fatal.
    if (!m_endpoint->SetFilter("ether proto 0x6262") || !m_endpoint->SetInboundOnly() ||
        !m_endpoint->SetNonBlocking(true) || m_endpoint->SelectableFd() < 0) {
        std::fprintf(stderr, "lumicord-devsim: cannot set up capture on %s\n",
                     m_options.interfaceName.c_str());
        return false;
    }
    // A failed raw sender is not fatal. Garbage frames of another length then fail every send and
    // end up counted as frames not sent.
    m_rawSender = CFrameSendSocket::Open(m_options.interfaceName);
    if (!m_options.outDir.empty()) {
        std::error_code error;
        // The error is ignored; SaveTransfer reports each file it cannot write.
        std::filesystem::create_directories(m_options.outDir, error);
    }
    return true;
}

// SIGINT and SIGTERM are blocked so they arrive only through signalfd and end the loop cleanly. A
// duration of 0 or less runs until a signal. The result is 1 only when signalfd fails.
int CSimEngine::Run() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
    if (signalFd < 0) {
        std::perror("lumicord-devsim: signalfd");
        return 1;
    }
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        m_options.durationSeconds > 0
            ? start + std::chrono::duration_cast<Clock::duration>(
                          std::chrono::duration<double>(m_options.durationSeconds))
            : Clock::time_point::max();
    std::printf("lumicord-devsim: %d devices on %s, seed %llu\n", m_options.count,
                m_options.interfaceName.c_str(), static_cast<unsigned long long>(m_options.seed));
    std::fflush(stdout);

    pollfd fds[2] = {{m_endpoint->SelectableFd(), POLLIN, 0}, {signalFd, POLLIN, 0}};
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= end)
            break;
        SendDue(now);
        fds[0].revents = fds[1].revents = 0;
        // EINTR just loops again; any other poll error ends the run.
        if (poll(fds, 2, PollTimeoutMs(Clock::now(), end)) < 0 && errno != EINTR)
            break;
        if (fds[1].revents != 0)
            break;
        if (fds[0].revents != 0)
            DrainCapture();
    }
    close(signalFd);
    return 0;
}

// Sleeps until the earlier of the next queued item and the end. With nothing queued and no end, it
// waits with no timeout. The wait is capped at one minute.
int CSimEngine::PollTimeoutMs(Clock::time_point now, Clock::time_point end) const {
    Clock::time_point wake = end;
    if (!m_pending.empty() && m_pending.top().due < wake)
        wake = m_pending.top().due;
    if (wake == Clock::time_point::max())
        return -1;
    if (wake <= now)
        return 0;
    // Round up so that a wake-up never comes before the deadline and spins.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
    return static_cast<int>(std::min<long long>(wait, 60000));
}

// The endpoint is non-blocking, so this reads every frame already captured and then returns.
void CSimEngine::DrainCapture() {
    LinkFrame frame;
    while (m_endpoint->Receive(frame) == ReceiveResult::Frame)
        Deliver(frame);
}

void CSimEngine::Deliver(const LinkFrame& in) {
    const Clock::time_point now = Clock::now();
    const bool broadcast = std::memcmp(in.dst_mac, kBroadcastMac.data(), 6) == 0;
    if (broadcast) {
        // Broadcasts other than discovery reach no device.
        if (in.msg_type.get() == MsgDiscover)
            for (std::size_t i = 0; i < m_devices.size(); ++i)
                Handle(i, in, now);
        // Replies due now leave before the next capture is read.
        SendDue(Clock::now());
        return;
    }
    const auto found = m_byMac.find(MacKey(in.dst_mac));
    if (found != m_byMac.end()) {
        Handle(found->second, in, now);
        SendDue(Clock::now());
    }
}

void CSimEngine::Handle(std::size_t index, const LinkFrame& in, Clock::time_point now) {
    CSimDevice& device = m_devices[index];
    // The serial before the call shows whether this frame made the device hold a new reply, which
    // needs its own release timer.
    const std::uint64_t heldBefore = device.HeldSerial();
    m_out.clear();
    m_completed.clear();
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start).count();
    device.OnFrame(in, m_out, m_completed, nowMs);
    Queue(m_out, now);
    for (const CompletedTransfer& transfer : m_completed)
        SaveTransfer(device, transfer);
    if (device.HasHeld() && device.HeldSerial() != heldBefore) {
        Pending timer{now + std::chrono::milliseconds(kReorderHoldMs), m_order++, {}};
        timer.device = index;
        timer.heldSerial = device.HeldSerial();
        m_pending.push(std::move(timer));
    }
}

void CSimEngine::Queue(const std::vector<OutFrame>& out, Clock::time_point now) {
    // A reply due now goes straight out unless a frame due earlier still waits, so the frames
    // keep the order of their deadlines. A stray flood of thousands then costs one send per
    // frame; queued, each frame was copied into the queue and moved through it whole, which
    // held every device's replies back for seconds in a slow (sanitizer) build.
    bool direct = m_pending.empty() || m_pending.top().due > now;
    for (const OutFrame& item : out) {
        // Delayed items always go into the queue. After one direct send fails, the rest follow it
        // through the queue, so they keep their order behind the retry.
        if (direct && item.delayMs <= 0) {
            if (SendOne(item))
                continue;
            // Tried again like a queued frame; the rest follow it through the queue.
            direct = false;
            // The retry counts the direct attempt as its first try.
            m_pending.push({now + std::chrono::milliseconds(1), m_order++, item, 1});
            continue;
        }
        m_pending.push({now + std::chrono::milliseconds(item.delayMs), m_order++, item});
    }
}

bool CSimEngine::SendOne(const OutFrame& out) {
    if (out.raw.empty())
        return m_endpoint->Send(out.frame);
    // Frames of another length need the raw socket; without one they cannot be sent.
    return m_rawSender && m_rawSender->Send(out.raw.data(), out.raw.size());
}

void CSimEngine::SendDue(Clock::time_point now) {
    while (!m_pending.empty() && m_pending.top().due <= now) {
        // The top is copied because pop destroys it.
        Pending item = m_pending.top();
        m_pending.pop();
        if (item.device != kNoDevice) {
            // A reordered reply that no later reply came to release goes now.
            CSimDevice& device = m_devices[item.device];
            // A serial that has changed means the reply this timer was armed for was already
            // released by a later reply, so nothing is sent.
            if (device.HasHeld() && device.HeldSerial() == item.heldSerial) {
                m_out.clear();
                device.ReleaseHeld(m_out);
                for (OutFrame& held : m_out)
                    held.delayMs = 0;
                Queue(m_out, now);
            }
            continue;
        }
        if (SendOne(item.out))
            continue;
        // For example, a frame first queued with 0 tries is re-queued 1 ms later after each of its
        // first four failures; the fifth failure is counted and the frame dropped.
        if (++item.sendTries < kSendTries) {
            item.due = now + std::chrono::milliseconds(1);
            m_pending.push(item);
        } else {
            ++m_sendFailures;
        }
    }
}

void CSimEngine::SaveTransfer(const CSimDevice& device, const CompletedTransfer& transfer) {
    if (m_options.outDir.empty())
        return;
    // Colons become dashes to make the file name. Each new transfer of the same kind overwrites
    // the file, so it keeps the latest only.
    std::string name = MacText(device.Mac());
    for (char& c : name)
        if (c == ':')
            c = '-';
    const std::string path = m_options.outDir + "/" + name + "." + TransferKindName(transfer.kind);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "lumicord-devsim: cannot write %s\n", path.c_str());
        return;
    }
    // An empty transfer still leaves an empty file behind.
    if (!transfer.data.empty())
        std::fwrite(transfer.data.data(), 1, transfer.data.size(), file);
    std::fclose(file);
}

void CSimEngine::PrintSummary(std::FILE* to) const {
    std::uint64_t totals[kTransferKinds] = {};
    for (const CSimDevice& device : m_devices) {
        const DeviceStats& s = device.Stats();
        std::fprintf(to, "%s discovery %llu", MacText(device.Mac()).c_str(),
                     static_cast<unsigned long long>(s.discoveryRequests));
        for (std::size_t k = 0; k < kTransferKinds; ++k) {
            std::fprintf(to, ", %s %llu frames %llu done %llu bytes",
                         TransferKindName(static_cast<TransferKind>(k)),
                         static_cast<unsigned long long>(s.framesReceived[k]),
                         static_cast<unsigned long long>(s.transfersCompleted[k]),
                         static_cast<unsigned long long>(s.bytesCompleted[k]));
            totals[k] += s.transfersCompleted[k];
        }
        std::fprintf(to, ", acks %llu, outcomes %llu, strays %llu",
                     static_cast<unsigned long long>(s.acksSent),
                     static_cast<unsigned long long>(s.outcomesSent),
                     static_cast<unsigned long long>(s.straysSent));
        // The fault counters are printed only when at least one of them is non-zero.
        if (s.framesLost + s.repliesLost + s.duplicates + s.reordered + s.garbageSent + s.reboots >
            0)
            std::fprintf(to,
                         ", lost in %llu, lost out %llu, dup %llu, reordered %llu, garbage %llu, "
                         "reboots %llu",
                         static_cast<unsigned long long>(s.framesLost),
                         static_cast<unsigned long long>(s.repliesLost),
                         static_cast<unsigned long long>(s.duplicates),
                         static_cast<unsigned long long>(s.reordered),
                         static_cast<unsigned long long>(s.garbageSent),
                         static_cast<unsigned long long>(s.reboots));
        std::fputc('\n', to);
    }
    std::fprintf(to,
                 "lumicord-devsim: %zu devices; transfers done: config %llu, logo %llu, "
                 "antitheft %llu; frames not sent %llu; capture drops %llu\n",
                 m_devices.size(), static_cast<unsigned long long>(totals[0]),
                 static_cast<unsigned long long>(totals[1]),
                 static_cast<unsigned long long>(totals[2]),
                 static_cast<unsigned long long>(m_sendFailures),
                 static_cast<unsigned long long>(m_endpoint ? m_endpoint->DroppedFrames() : 0));
}

} // namespace lumicord::devsim
