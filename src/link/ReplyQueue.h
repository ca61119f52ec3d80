// Discovery replies on their way from the capture thread to the dispatch thread. The lock is
// held only to append one frame or to take them all. The queue holds at most a fixed number
// of frames: when a burst outruns the dispatch thread, further replies are dropped (and
// counted) until it has caught up; a device whose reply was dropped answers the next request.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "link/LinkFrame.h"

namespace lumicord {

// A burst of this many replies is queued whole (about 21 MB of frames).
constexpr std::size_t kMaxQueuedReplies = 16384;

class CReplyQueue {
public:
    explicit CReplyQueue(std::size_t capacity = kMaxQueuedReplies) : m_capacity(capacity) {}

    // False, and the frame dropped, when the queue is full.
    bool Push(const LinkFrame& frame) {
        std::lock_guard lock(m_lock);
        if (m_frames.size() >= m_capacity) {
            ++m_dropped;
            return false;
        }
        m_frames.push_back(frame);
        return true;
    }
    // Every queued frame in arrival order; the queue is left empty.
    std::deque<LinkFrame> TakeAll() {
        std::deque<LinkFrame> taken;
        std::lock_guard lock(m_lock);
        taken.swap(m_frames);
        return taken;
    }
    // Frames dropped because the queue was full, since the queue was made.
    std::size_t Dropped() const {
        std::lock_guard lock(m_lock);
        return m_dropped;
    }

private:
    mutable std::mutex m_lock;
    std::deque<LinkFrame> m_frames;
    std::size_t m_capacity;
    std::size_t m_dropped = 0;
};

} // namespace lumicord
