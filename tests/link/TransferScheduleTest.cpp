// The transfers' bookkeeping on a fake clock: frames and resends as the path's thread would
// drive them, with no network and no waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#include "link/TransferSchedule.h"

using namespace lumicord;
using namespace std::chrono_literals;

namespace {

using Clock = CTransferSchedule::Clock;
using Duration = Clock::duration;

const MacAddress kDevice = {0x02, 0x00, 0x00, 0x00, 0x0e, 0x01};
const MacAddress kOtherDevice = {0x02, 0x00, 0x00, 0x00, 0x0e, 0x02};
const MacAddress kProgram = {0x02, 0x00, 0x00, 0x00, 0x0e, 0x0f};

// A frame from `device` with seq_no `seq`; the sources number their frames from 1, so seq 0
// acknowledges nothing.
LinkFrame From(const MacAddress& device, std::uint16_t seq) {
    LinkFrame frame = BuildFrameTemplate(kProgram, device);
    frame.seq_no.set(seq);
    return frame;
}

// `count` frames to `device`, numbered from `first`, each acknowledged by a frame with its
// number. With `count` 0 the first frame cannot be made.
class CNumberedSource : public CFrameSource {
public:
    CNumberedSource(const MacAddress& device, int count, std::uint16_t first = 1)
        : m_count(count), m_first(first) {
        m_frame = BuildFrameTemplate(device, kProgram);
    }
    const LinkFrame* Next() override {
        if (m_made == m_count)
            return nullptr;
        m_frame.seq_no.set(static_cast<std::uint16_t>(m_first + m_made++));
        return &m_frame;
    }
    bool IsAcknowledgement(const LinkFrame& reply) const override {
        return reply.seq_no.get() == m_frame.seq_no.get();
    }
    bool AtEnd() const override { return m_made == m_count; }

private:
    LinkFrame m_frame;
    int m_count;
    std::uint16_t m_first;
    int m_made = 0;
};

struct Sent {
    Duration at;
    MacAddress to;
    std::uint16_t seq;
    bool operator==(const Sent&) const = default;
};

struct Outcome {
    WaitResult result;
    WaitCounters counters;
    Duration at;
};

// Drives a schedule the way the path's thread does: frames that have arrived, then the due
// timers, then a wait until the next arrival, the next due time or a stop.
class CFakePath {
public:
    struct Arrival {
        Duration at;
        LinkFrame frame;
    };
    // Called after each send with the number of sends so far; may add arrivals.
    std::function<void(CFakePath&, int)> onSend;
    std::deque<Arrival> arrivals; // in time order
    std::vector<Sent> sent;
    Duration now{0};
    Duration stopAt = Duration::max();
    int wakes = 0;

    std::optional<Outcome>& Begin(const MacAddress& device, CFrameSource& source) {
        std::optional<Outcome>& outcome = m_outcomes.emplace_back();
        m_schedule.Begin(
            device, source,
            [this, &outcome](WaitResult result, const WaitCounters& counters) {
                outcome = Outcome{result, counters, now};
            },
            At(now));
        return outcome;
    }

    // Runs until no transfer is left.
    void Run() {
        while (m_schedule.Running() > 0) {
            while (!arrivals.empty() && arrivals.front().at <= now) {
                const LinkFrame frame = arrivals.front().frame;
                arrivals.pop_front();
                m_schedule.OnFrame(frame, At(now));
            }
            m_schedule.OnTime(At(now));
            if (m_schedule.Running() == 0)
                break;
            Duration next = m_schedule.NextDue().time_since_epoch();
            if (!arrivals.empty())
                next = std::min(next, arrivals.front().at);
            ++wakes;
            if (stopAt <= next) {
                now = std::max(now, stopAt);
                m_schedule.EndAll(WaitResult::Stopped);
                break;
            }
            ASSERT_NE(next, Duration::max()) << "a transfer waits for nothing";
            now = std::max(now, next);
        }
    }

private:
    static Clock::time_point At(Duration offset) { return Clock::time_point(offset); }
    void Send(const LinkFrame& frame) {
        Sent record{now, {}, frame.seq_no.get()};
        std::copy(std::begin(frame.dst_mac), std::end(frame.dst_mac), record.to.begin());
        sent.push_back(record);
        if (onSend)
            onSend(*this, static_cast<int>(sent.size()));
    }

    CTransferSchedule m_schedule{[this](const LinkFrame& frame) {
        Send(frame);
    }};
    std::deque<std::optional<Outcome>> m_outcomes;
};

std::vector<Duration> SendTimes(const CFakePath& path) {
    std::vector<Duration> times;
    for (const Sent& s : path.sent)
        times.push_back(s.at);
    return times;
}

} // namespace

// One frame to a device: resends every second of silence or every 20000 frames of the device
// that are not its acknowledgement, failure at five seconds or 100000 such frames, and an
// acknowledgement or a stop ending the wait at once.
TEST(TransferSchedule, OneFramesWait) {
    struct Case {
        const char* name;
        int strays;        // frames of the device that acknowledge nothing ...
        Duration strayGap; // ... this far apart, from the start
        int ackCopy;       // the device acknowledges this copy (0: none) ...
        Duration ackDelay; // ... this long after it went out
        Duration stopAt;   // the path's transfers are stopped then
        WaitResult result;
        std::vector<Duration> sends;
        Duration endAt;
        std::uint32_t stray;
        std::uint32_t idle;
        int wakes; // one per resend interval, not one per pass
    };
    const Duration never = Duration::max();
    const std::vector<Duration> five = {0s, 1s, 2s, 3s, 4s};
    const Case cases[] = {
        {"silent device", 0, {}, 0, {}, never, WaitResult::Failed, five, 5s, 0, kFailPasses, 5},
        {"first copy acknowledged",
         0,
         {},
         1,
         300us,
         never,
         WaitResult::Acknowledged,
         {0s},
         300us,
         0,
         0,
         1},
        {"second copy acknowledged",
         0,
         {},
         2,
         2ms,
         never,
         WaitResult::Acknowledged,
         {0s, 1s},
         1002ms,
         0,
         kResendPasses,
         2},
        {"fifth copy acknowledged",
         0,
         {},
         5,
         999ms,
         never,
         WaitResult::Acknowledged,
         five,
         4999ms,
         0,
         4 * kResendPasses,
         5},
        {"stray flood with no time passing",
         100000,
         {},
         0,
         {},
         never,
         WaitResult::Failed,
         {0s, 0s, 0s, 0s, 0s},
         0s,
         kFailPasses,
         0,
         0},
        {"19999 strays neither resend nor move the idle count",
         19999,
         25us,
         0,
         {},
         never,
         WaitResult::Failed,
         five,
         5s,
         19999,
         kFailPasses,
         19998 + 5},
        {"stray flood leads to the resend that is acknowledged",
         20000,
         10us,
         2,
         1ms,
         never,
         WaitResult::Acknowledged,
         {0s, 199990us},
         200990us,
         20000,
         0,
         19999 + 1},
        {"stop",
         0,
         {},
         0,
         {},
         2500ms,
         WaitResult::Stopped,
         {0s, 1s, 2s},
         2500ms,
         0,
         2 * kResendPasses,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFakePath path;
        for (int i = 0; i < c.strays; ++i)
            path.arrivals.push_back({c.strayGap * i, From(kDevice, 0)});
        path.onSend = [&](CFakePath& p, int n) {
            if (n == c.ackCopy)
                p.arrivals.push_back({p.now + c.ackDelay, From(kDevice, 1)});
        };
        path.stopAt = c.stopAt;
        CNumberedSource source(kDevice, 1);
        const std::optional<Outcome>& outcome = path.Begin(kDevice, source);
        path.Run();
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->result, c.result);
        EXPECT_EQ(SendTimes(path), c.sends);
        EXPECT_EQ(outcome->at, c.endAt);
        EXPECT_EQ(outcome->counters.stray, c.stray);
        EXPECT_EQ(outcome->counters.idle, c.idle);
        EXPECT_EQ(outcome->counters.sends, c.sends.size());
        EXPECT_EQ(path.wakes, c.wakes);
    }
}

// Several transfers at once: a frame concerns every transfer waiting on its device and no
// other, an acknowledgement sends the next frame at once and restarts the count for it, and a
// source that cannot make a frame fails its transfer without sending.
TEST(TransferSchedule, TransfersByDeviceAndFrameByFrame) {
    CFakePath path;
    CNumberedSource file(kDevice, 3);           // acknowledged frame by frame
    CNumberedSource command(kDevice, 1, 100);   // same device, never acknowledged
    CNumberedSource elsewhere(kOtherDevice, 1); // another device, never acknowledged
    CNumberedSource unreadable(kDevice, 0);
    path.arrivals = {
        {10ms, From(kDevice, 1)},   // frame 1 of the file
        {1500ms, From(kDevice, 2)}, // frame 2, after its own resend at 1010 ms
        {1600ms, From(kDevice, 3)}, // frame 3: the end
    };
    const auto& fileOutcome = path.Begin(kDevice, file);
    const auto& commandOutcome = path.Begin(kDevice, command);
    const auto& elsewhereOutcome = path.Begin(kOtherDevice, elsewhere);
    const auto& unreadableOutcome = path.Begin(kDevice, unreadable);
    ASSERT_TRUE(unreadableOutcome.has_value());
    EXPECT_EQ(unreadableOutcome->result, WaitResult::Failed);

    path.Run();
    ASSERT_TRUE(fileOutcome && commandOutcome && elsewhereOutcome);
    EXPECT_EQ(fileOutcome->result, WaitResult::Acknowledged);
    EXPECT_EQ(fileOutcome->at, 1600ms);
    EXPECT_EQ(fileOutcome->counters.sends, 1u); // the counts are frame 3's
    EXPECT_EQ(commandOutcome->result, WaitResult::Failed);
    EXPECT_EQ(commandOutcome->at, 5s);
    EXPECT_EQ(commandOutcome->counters.stray, 3u); // every frame of its device
    EXPECT_EQ(elsewhereOutcome->result, WaitResult::Failed);
    EXPECT_EQ(elsewhereOutcome->counters.stray, 0u);

    const MacAddress& d = kDevice;
    const MacAddress& o = kOtherDevice;
    const std::vector<Sent> expected = {
        {0s, d, 1},   {0s, d, 100},   {0s, o, 1},     {10ms, d, 2}, {1s, d, 100},
        {1s, o, 1},   {1010ms, d, 2}, {1500ms, d, 3}, {2s, d, 100}, {2s, o, 1},
        {3s, d, 100}, {3s, o, 1},     {4s, d, 100},   {4s, o, 1},
    };
    EXPECT_EQ(path.sent, expected);
}
