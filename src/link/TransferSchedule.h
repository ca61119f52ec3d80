// The bookkeeping of every transfer on one path, with no I/O, no thread and no clock of its
// own: which transfers wait on which device, whose resend or failure falls due next, handing a
// transfer its next frame as soon as one is acknowledged, and ending transfers. The caller
// gives the time with every call and sends the frames it is asked to. Single-threaded: one
// thread owns it and makes every call; the callbacks run on that thread and do not call back.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

#include "link/AckWait.h"
#include "link/LinkFrame.h"
#include "link/MacText.h"

namespace lumicord {

enum class WaitResult { Acknowledged, Failed, Stopped };

// One transfer's frames, one after another, each acknowledged before the next.
class CFrameSource {
public:
    virtual ~CFrameSource() = default;
    // The next frame, kept by the source until the following call; null when it cannot be
    // made (a read error).
    virtual const LinkFrame* Next() = 0;
    virtual bool IsAcknowledgement(const LinkFrame& reply) const = 0;
    // True once the frame last made was the transfer's last.
    virtual bool AtEnd() const = 0;
};

class CTransferSchedule {
public:
    using Clock = std::chrono::steady_clock;
    using SendFrame = std::function<void(const LinkFrame& frame)>;
    // Told once, when the transfer has ended: how, and the counts of its last frame.
    using Ended = std::function<void(WaitResult result, const WaitCounters& counters)>;

    explicit CTransferSchedule(SendFrame send) : m_send(std::move(send)) {}

    // Starts sending `source`'s frames to `device`; the first goes out now. `source` must
    // outlive the transfer.
    void Begin(const MacAddress& device, CFrameSource& source, Ended ended, Clock::time_point now);
    // A link frame read at `now`: it concerns every transfer waiting on its source MAC, and no
    // other.
    void OnFrame(const LinkFrame& frame, Clock::time_point now);
    // The resends and failures due by `now`.
    void OnTime(Clock::time_point now);
    // When OnTime next has something to do; Clock::time_point::max() when nothing waits.
    Clock::time_point NextDue() const;
    // Ends every transfer with `result`.
    void EndAll(WaitResult result);
    std::size_t Running() const { return m_byId.size(); }

private:
    struct Transfer {
        std::uint64_t key = 0;
        std::uint64_t id = 0;
        CFrameSource* source = nullptr;
        const LinkFrame* frame = nullptr;
        Ended ended;
        CAckWait wait;
        bool armed = false; // a timer for it is queued
    };

    void NextFrame(Transfer& transfer, Clock::time_point now);
    // What the acknowledgement wait asks for after a stray frame or a look at the clock.
    // False when the transfer has ended.
    bool Step(Transfer& transfer, CAckWait::Step step);
    void Arm(Transfer& transfer);
    void Finish(Transfer& transfer, WaitResult result);

    SendFrame m_send;
    // By id, and by the key of the device's MAC; a node map keeps the transfers in place.
    std::unordered_map<std::uint64_t, Transfer> m_byId;
    std::unordered_multimap<std::uint64_t, Transfer*> m_byDevice;
    using Timer = std::pair<Clock::time_point, std::uint64_t>;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> m_timers;
    std::uint64_t m_nextId = 1;
    std::vector<Transfer*> m_matched; // scratch for OnFrame
};

} // namespace lumicord
