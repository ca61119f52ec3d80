// The transfers' shared path on a real veth segment: which frames a waiting transfer counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>

#include "FrameWait.h"
#include "VethTest.h"
#include "link/LinkEndpoint.h"
#include "link/TransferPath.h"

using namespace lumicord;
using namespace lumicord::testing;
using namespace std::chrono_literals;

namespace {

const MacAddress kWaitedOn = {0x02, 0x00, 0x00, 0x00, 0x0d, 0x01};
const MacAddress kOther = {0x02, 0x00, 0x00, 0x00, 0x0d, 0x02};
const MacAddress kStranger = {0x02, 0x00, 0x00, 0x00, 0x0d, 0x03};

// One anti-theft command that nobody acknowledges.
class CUnansweredCommand : public CFrameSource {
public:
    CUnansweredCommand() {
        m_frame = BuildFrameTemplate(kWaitedOn, CVethSegment::AppMac());
        m_frame.msg_type.set(MsgAntiTheft);
        m_frame.op_code.set(OpAntiTheftCommand);
    }
    const LinkFrame* Next() override { return &m_frame; }
    bool IsAcknowledgement(const LinkFrame&) const override { return false; }
    bool AtEnd() const override { return true; }

private:
    LinkFrame m_frame;
};

// Frames 1..count to `device`, frame k acknowledged by an anti-theft reply with seq_no k. The
// path hands frames on in the order they arrive, so once frame k+1 goes out every frame that
// arrived before acknowledgement k has been handed on.
class CBarrier : public CFrameSource {
public:
    CBarrier(const MacAddress& device, int count) : m_count(count) {
        m_frame = BuildFrameTemplate(device, CVethSegment::AppMac());
        m_frame.msg_type.set(MsgAntiTheft);
        m_frame.op_code.set(OpAntiTheftCommand);
    }
    const LinkFrame* Next() override {
        m_frame.seq_no.set(static_cast<std::uint16_t>(++m_made));
        return &m_frame;
    }
    bool IsAcknowledgement(const LinkFrame& reply) const override {
        return reply.op_code.get() == OpReply && reply.seq_no.get() == m_made;
    }
    bool AtEnd() const override { return m_made == m_count; }

private:
    LinkFrame m_frame;
    int m_count;
    int m_made = 0;
};

class TransferPathSegment : public VethTest {
protected:
    // What the program sends, as the devices' end sees it.
    std::unique_ptr<CLinkEndpoint> ProgramFrames() {
        auto wire =
            CLinkEndpoint::Open(CVethSegment::DeviceInterface(), 1, EndpointUse::TransferPath);
        if (!wire ||
            !wire->SetFilter("ether src " + MacTextLower(CVethSegment::AppMac().data()) +
                             " and ether proto 0x6262") ||
            !wire->SetNonBlocking(true))
            return nullptr;
        return wire;
    }
};

} // namespace

TEST_F(TransferPathSegment, EveryFrameOfTheDeviceCountsWhoeverItIsAddressedToAndNoOtherDevices) {
    auto path = CTransferPath::Open(CVethSegment::AppInterface());
    ASSERT_TRUE(path);
    auto device =
        CLinkEndpoint::Open(CVethSegment::DeviceInterface(), 1, EndpointUse::DiscoverySender);
    ASSERT_TRUE(device);

    auto wire = ProgramFrames();
    ASSERT_TRUE(wire);

    constexpr int kBursts = 40;
    CUnansweredCommand command;
    CBarrier barrier(kOther, kBursts);
    WaitCounters counters;
    auto waited =
        std::async(std::launch::async, [&] { return path->Run(kWaitedOn, command, &counters); });
    auto barrierDone = std::async(std::launch::async, [&] { return path->Run(kOther, barrier); });
    const auto sentTo = [&](const MacAddress& to, int seq) {
        return [&to, seq](const LinkFrame& frame) {
            return std::equal(to.begin(), to.end(), frame.dst_mac) &&
                   (seq == 0 || frame.seq_no.get() == seq);
        };
    };
    LinkFrame seen;
    // The command is out: the transfer waits.
    ASSERT_TRUE(WaitForFrameWhere(*wire, seen, sentTo(kWaitedOn, 0), 5s));
    ASSERT_TRUE(WaitForFrameWhere(*wire, seen, sentTo(kOther, 1), 5s));

    // 20000 frames from the device, most of them to another address, and 2000 from another
    // device to the program, in bursts the path's buffer holds; each burst is handed on before
    // the next is sent.
    const MacAddress app = CVethSegment::AppMac();
    for (int burst = 1; burst <= kBursts; ++burst) {
        for (int i = 0; i < 500; ++i) {
            LinkFrame frame = BuildFrameTemplate(i % 4 == 0 ? app : kStranger, kWaitedOn);
            frame.msg_type.set(MsgAntiTheft);
            frame.op_code.set(OpReply);
            ASSERT_TRUE(device->Send(frame));
        }
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(device->Send(BuildFrameTemplate(app, kOther)));
        LinkFrame ack = BuildFrameTemplate(app, kOther);
        ack.op_code.set(OpReply);
        ack.seq_no.set(static_cast<std::uint16_t>(burst));
        ASSERT_TRUE(device->Send(ack));
        if (burst < kBursts) {
            ASSERT_TRUE(WaitForFrameWhere(*wire, seen, sentTo(kOther, burst + 1), 5s)) << burst;
        }
    }
    ASSERT_EQ(barrierDone.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(barrierDone.get(), WaitResult::Acknowledged);
    path->StopTransfers();
    ASSERT_EQ(waited.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(waited.get(), WaitResult::Stopped);
    EXPECT_EQ(path->DroppedFrames(), 0u);
    EXPECT_EQ(counters.stray, 20000u);
    EXPECT_GE(counters.sends, 2u); // the 20000th stray frame brought a resend
}
