// Records every link frame at the program's end of the veth segment, both ways, on a thread of
// its own: what the program sent and what reached it, in wire order with the kernel's time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "link/LinkEndpoint.h"
#include "platform/WakeupFd.h"

namespace lumicord::testing {

struct WireFrame {
    LinkFrame frame;        // as the program reads it: zero padded or cut at 1286 bytes
    std::size_t length = 0; // bytes on the wire
    std::int64_t stampUs = 0;
    bool fromProgram = false;
};

class CWireRecorder {
public:
    // Starts recording on the program's interface; Ready() is false when it could not.
    CWireRecorder();
    ~CWireRecorder();
    CWireRecorder(const CWireRecorder&) = delete;
    CWireRecorder& operator=(const CWireRecorder&) = delete;

    bool Ready() const { return m_thread.joinable(); }
    // Stops recording and hands over every frame recorded.
    std::vector<WireFrame> Stop();

private:
    void Loop();

    std::unique_ptr<CLinkEndpoint> m_endpoint;
    CWakeupFd m_stop;
    std::mutex m_lock;
    std::vector<WireFrame> m_frames;
    std::thread m_thread;
};

} // namespace lumicord::testing
