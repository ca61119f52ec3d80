/*
 * Opens a link endpoint on the program's veth interface and runs Loop on a thread of its own. Loop
 * drains frames without blocking, marks each by whether its source MAC is the program's, and
 * appends it under m_lock. When no frame is waiting, it sleeps until the endpoint is readable or
 * the stop descriptor is signalled. Stop signals that descriptor, joins the thread and moves the
 * collected frames out.
 */
#include "WireRecorder.h"

#include <cstring>

#include "VethSegment.h"

namespace lumicord::testing {

CWireRecorder::CWireRecorder() {
    m_endpoint = CLinkEndpoint::Open(CVethSegment::AppInterface(), 1, EndpointUse::TransferPath);
    // If any of these steps fails, m_thread is never started, and Ready() reports exactly that.
    if (!m_endpoint || !m_endpoint->SetFilter(kLinkProtocolFilter) ||
        !m_endpoint->SetNonBlocking(true) || !m_stop.Valid())
        return;
    m_thread = std::thread([this] { Loop(); });
}

CWireRecorder::~CWireRecorder() {
    Stop();
}

std::vector<WireFrame> CWireRecorder::Stop() {
    if (m_thread.joinable()) {
        m_stop.Signal();
        m_thread.join();
    }
    std::lock_guard lock(m_lock);
    return std::move(m_frames);
}

void CWireRecorder::Loop() {
    const MacAddress program = CVethSegment::AppMac();
    for (;;) {
        WireFrame wire;
        const ReceiveResult result = m_endpoint->Receive(wire.frame, &wire.length, &wire.stampUs);
        if (result == ReceiveResult::Frame) {
            wire.fromProgram = std::memcmp(wire.frame.src_mac, program.data(), 6) == 0;
            std::lock_guard lock(m_lock);
            m_frames.push_back(wire);
            continue;
        }
        if (WaitReadable(m_endpoint->SelectableFd(), m_stop.Fd(), nullptr) == PollWake::Woken)
            return;
    }
}

} // namespace lumicord::testing
