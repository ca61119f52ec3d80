// lumicord-devsim over the veth segment: discovery replies, acknowledged chunks, reassembled
// files, outcomes, and the fault modes the transmitter tests rely on.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "FrameWait.h"
#include "VethTest.h"
#include "link/FileChunker.h"
#include "link/LinkEndpoint.h"

using namespace lumicord;
using namespace lumicord::testing;
using namespace std::chrono_literals;

namespace {

// Only the last byte carries the number, so Device(2) is 02:00:00:00:00:02, the address the tests
// expect the simulator's second device to answer from and the name its output file takes with
// dashes; numbers above 255 wrap in the cast.
MacAddress Device(int number) {
    return {0x02, 0x00, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(number)};
}

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Adds to VethTest a per-test directory for the simulator's output and summary, a capture endpoint
// filtered on the program's MAC, and a sender on the same interface.
class DevsimSegment : public VethTest {
protected:
    void SetUp() override {
        VethTest::SetUp();
        // With no segment nothing else is opened and m_dir stays empty, so TearDown removes
        // nothing.
        if (!m_segment)
            return;
        m_dir = std::filesystem::temp_directory_path() / m_segment->Namespace();
        std::filesystem::create_directories(m_dir);
        m_capture = CLinkEndpoint::Open(CVethSegment::AppInterface(), 1, EndpointUse::Capture);
        ASSERT_TRUE(m_capture);
        ASSERT_TRUE(m_capture->SetFilter(CaptureFilterExpression(CVethSegment::AppMac())));
        m_sender =
            CLinkEndpoint::Open(CVethSegment::AppInterface(), 1, EndpointUse::DiscoverySender);
        ASSERT_TRUE(m_sender);
    }
    // The endpoints close before the segment is taken down; the directory goes last, with an error
    // code so a failed removal does not throw.
    void TearDown() override {
        m_capture.reset();
        m_sender.reset();
        VethTest::TearDown();
        std::error_code error;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, error);
    }

    // Starts the simulator and waits until it answers discovery; returns the MACs that did.
    std::set<std::string> StartAndDiscover(const std::vector<std::string>& args,
                                           std::size_t expected) {
        // "--out" comes first and the caller's arguments follow it.
        std::vector<std::string> all = {"--out", (m_dir / "out").string()};
        all.insert(all.end(), args.begin(), args.end());
        m_devsim = StartDevsim(all, (m_dir / "devsim.txt").string());
        EXPECT_GT(m_devsim, 0);
        std::set<std::string> answered;
        // The request is sent again until `expected` distinct MACs have answered or 10 s pass;
        // each round drains replies until 200 ms go by without a frame, and the set counts a
        // device that answers twice only once. The set may come back short, so callers check its
        // size.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (answered.size() < expected && std::chrono::steady_clock::now() < deadline) {
            m_sender->Send(BuildDiscoveryRequest(CVethSegment::AppMac()));
            LinkFrame reply;
            while (WaitForFrame(*m_capture, reply, 200ms))
                if (reply.msg_type.get() == MsgDiscover && reply.op_code.get() == OpReply)
                    answered.insert(MacText(reply.src_mac));
        }
        return answered;
    }

    // Sends `frame` and waits for a frame from `device` that `wanted` accepts.
    bool Exchange(const LinkFrame& frame, const MacAddress& device,
                  const std::function<bool(const LinkFrame&)>& wanted, LinkFrame& reply,
                  std::chrono::milliseconds timeout = 2000ms) {
        m_sender->Send(frame);
        // Frames from other devices, or ones `wanted` rejects, do not end the wait; only a match
        // or the timeout does.
        return WaitForFrameWhere(
            *m_capture, reply,
            [&](const LinkFrame& f) {
                return std::memcmp(f.src_mac, device.data(), 6) == 0 && wanted(f);
            },
            timeout);
    }

    // The simulator's exit status must be 0; its summary file is read only after it has stopped.
    std::string StopDevsim() {
        EXPECT_EQ(m_segment->Stop(m_devsim), 0);
        return ReadFile(m_dir / "devsim.txt");
    }

    std::filesystem::path m_dir;
    std::unique_ptr<CLinkEndpoint> m_capture;
    std::unique_ptr<CLinkEndpoint> m_sender;
    // Stays -1 until StartDevsim runs, and StopDevsim uses it as it stands.
    pid_t m_devsim = -1;
};

} // namespace

TEST_F(DevsimSegment, AnswersDiscoveryAcknowledgesEveryChunkAndReportsTheOutcome) {
    const std::set<std::string> answered = StartAndDiscover({"-n", "3", "--ssid2", "Shop-{n}"}, 3);
    EXPECT_EQ(answered, (std::set<std::string>{"02:00:00:00:00:01", "02:00:00:00:00:02",
                                               "02:00:00:00:00:03"}));

    std::string content;
    // 3000 bytes cycling a to z; at 1024 bytes a chunk this is 3 chunks, the "3 frames" the
    // summary must report.
    for (int i = 0; i < 3000; ++i)
        content.push_back(static_cast<char>('a' + i % 26));
    const auto path = m_dir / "config.xml";
    std::ofstream(path, std::ios::binary) << content;
    CFileChunker chunker;
    ASSERT_TRUE(chunker.Open(path.string()));
    // Addressed to device 2 from the program's MAC; NextChunk fills in each chunk's payload and
    // sequence number.
    LinkFrame chunk = BuildFrameTemplate(Device(2), CVethSegment::AppMac());
    chunk.msg_type.set(MsgConfigFile);
    chunk.op_code.set(OpConfigChunk);
    chunk.file_count.set(1);
    LinkFrame reply;
    // Each chunk has to be acknowledged with its own sequence number before the next one is sent,
    // which is the stop-and-wait order the simulator is checked against.
    while (!chunker.AtEnd()) {
        ASSERT_TRUE(chunker.NextChunk(chunk));
        const std::uint16_t seq = chunk.seq_no.get();
        ASSERT_TRUE(Exchange(
            chunk, Device(2),
            [&](const LinkFrame& f) { return IsChunkAcknowledgement(f, MsgConfigFile, seq); },
            reply))
            << "chunk " << seq;
        EXPECT_EQ(reply.seq_no.get(), seq);
    }
    // After the last acknowledgement, the first frame that is not a reply is the outcome, and it
    // has to report the configuration as applied.
    ASSERT_TRUE(WaitForFrameWhere(
        *m_capture, reply, [](const LinkFrame& f) { return f.op_code.get() != OpReply; }, 2000ms));
    EXPECT_EQ(reply.msg_type.get(), MsgConfigFile);
    EXPECT_EQ(reply.op_code.get(), OpConfigOk);

    const std::string summary = StopDevsim();
    // The reassembled file has to match the sent bytes exactly.
    EXPECT_EQ(ReadFile(m_dir / "out" / "02-00-00-00-00-02.config"), content);
    EXPECT_NE(summary.find("02:00:00:00:00:02 discovery"), std::string::npos) << summary;
    EXPECT_NE(summary.find("config 3 frames 1 done 3000 bytes"), std::string::npos) << summary;
}

TEST_F(DevsimSegment, FaultModesAndLockCodePerDevice) {
    // Device 2 ignores a command's first copy, device 3 never acknowledges, devices 1 and 4 expect
    // lock code 1234, and device 4 sends its outcome twice.
    ASSERT_EQ(StartAndDiscover({"-n", "4", "--fault", "second-copy@2", "--fault", "no-ack@3",
                                "--lock-code", "1234@1,4", "--fault", "repeat-outcome=2@4"},
                               4)
                  .size(),
              4u);
    // The two commands differ only in the lock code.
    const std::string wrong = R"({"Lockcode":"9999","Enable":"1","ACName":"","DNS1":"","DNS2":""})";
    const std::string right = R"({"Lockcode":"1234","Enable":"1","ACName":"","DNS1":"","DNS2":""})";
    auto command = [&](int device, const std::string& text) {
        return BuildAntiTheftCommand(BuildFrameTemplate(Device(device), CVethSegment::AppMac()),
                                     text);
    };
    auto isAck = [](const LinkFrame& f) {
        return IsAntiTheftAcknowledgement(f);
    };
    auto isOutcome = [](const LinkFrame& f) {
        return f.msg_type.get() == MsgAntiTheft && f.op_code.get() != OpReply;
    };
    LinkFrame reply;

    // Device 1: the right lock code is applied.
    ASSERT_TRUE(Exchange(command(1, right), Device(1), isAck, reply));
    ASSERT_TRUE(WaitForFrameWhere(*m_capture, reply, isOutcome, 2000ms));
    EXPECT_EQ(reply.op_code.get(), OpAntiTheftOk);

    // Device 2: the first copy goes unanswered, the second is acknowledged.
    EXPECT_FALSE(Exchange(command(2, right), Device(2), isAck, reply, 300ms));
    EXPECT_TRUE(Exchange(command(2, right), Device(2), isAck, reply));

    // Device 3: never acknowledges.
    EXPECT_FALSE(Exchange(command(3, right), Device(3), isAck, reply, 300ms));

    // Device 4: a wrong lock code is refused, and the outcome comes twice.
    ASSERT_TRUE(Exchange(command(4, wrong), Device(4), isAck, reply));
    // Both copies of device 4's outcome must be a lock-code mismatch from device 4 itself.
    for (int copy = 0; copy < 2; ++copy) {
        ASSERT_TRUE(WaitForFrameWhere(*m_capture, reply, isOutcome, 2000ms)) << copy;
        EXPECT_EQ(reply.op_code.get(), OpLockcodeMismatch);
        EXPECT_EQ(std::memcmp(reply.src_mac, Device(4).data(), 6), 0);
    }
    StopDevsim();
    // The refused command is still written out as received.
    EXPECT_EQ(ReadFile(m_dir / "out" / "02-00-00-00-00-04.antitheft"), wrong);
}

TEST_F(DevsimSegment, SegmentFaultsDelayHoldAndGarbleOneDeviceWithoutHoldingUpTheOthers) {
    // Device 1 answers 1.5 s late, device 2 sends garbage before every reply, device 3 holds
    // its reply back until the hold ends (no later reply comes).
    std::vector<std::string> args = {
        "--out",   (m_dir / "out").string(), "-n",      "3",           "--seed",  "5",
        "--fault", "delay=1500-1500@1",      "--fault", "garbage=1@2", "--fault", "reorder=1@3"};
    // StartAndDiscover sends the request repeatedly, so device 1's delayed answers keep arriving
    // after it returns; the 2 s sleep outlasts the 1.5 s delay, and the loop below drains them
    // before the timed request.
    ASSERT_EQ(StartAndDiscover(args, 3).size(), 3u); // the simulator is up; replies drained
    std::this_thread::sleep_for(2s);                 // ... late ones included
    LinkFrame drained;
    while (WaitForFrame(*m_capture, drained, 100ms)) {
    }

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_sender->Send(BuildDiscoveryRequest(CVethSegment::AppMac())));
    std::map<int, double> replyAt;
    int garbage = 0;
    LinkFrame frame;
    std::size_t length = 0;
    // The loop ends once all three have replied or after 3 s without any frame; `length` is the
    // captured size, so a frame of the wrong size or type counts as garbage.
    while (replyAt.size() < 3 && WaitForFrame(*m_capture, frame, 3000ms, &length)) {
        const double at =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The simulator's device number is the MAC's last byte.
        const int device = frame.src_mac[5];
        if (length == kLinkFrameSize && frame.msg_type.get() == MsgDiscover &&
            frame.op_code.get() == OpReply)
            replyAt.emplace(device, at);
        else
            garbage += device == 2 ? 1 : 100; // only device 2 garbles
    }
    ASSERT_EQ(replyAt.size(), 3u);
    // Device 2 answers at once, device 3 after its 500 ms hold, and device 1 after its fixed 1.5 s
    // delay.
    EXPECT_LT(replyAt[2], 0.4);
    EXPECT_GE(replyAt[3], 0.45); // held for the 500 ms hold
    EXPECT_LT(replyAt[3], 1.2);
    EXPECT_GE(replyAt[1], 1.45);
    EXPECT_EQ(garbage, 1);
    EXPECT_NE(StopDevsim().find("seed 5\n"), std::string::npos);
}

TEST_F(DevsimSegment, CaptureEndpointHoldsABurstOf1000DiscoveryReplies) {
    // With 1000 devices, repeated discovery rounds would flood the capture, so readiness is
    // checked with a command sent to device 1 alone, up to 50 tries of 200 ms each.
    m_devsim = StartDevsim({"-n", "1000"}, (m_dir / "devsim.txt").string());
    // Up once device 1 acknowledges a command sent to it alone; then ask all at once.
    const LinkFrame probe =
        BuildAntiTheftCommand(BuildFrameTemplate(Device(1), CVethSegment::AppMac()), "{}");
    LinkFrame reply;
    bool up = false;
    for (int i = 0; i < 50 && !up; ++i)
        up = Exchange(probe, Device(1), IsAntiTheftAcknowledgement, reply, 200ms);
    ASSERT_TRUE(up);
    // Drains the probe's outcome frames so that only discovery replies are counted next.
    while (WaitForFrame(*m_capture, reply, 100ms)) {
    } // the probe's outcome frames

    m_sender->Send(BuildDiscoveryRequest(CVethSegment::AppMac()));
    std::set<std::string> answered;
    // One request, then distinct answering MACs are counted until all 1000 are in or 3 s pass with
    // nothing; a dropped-frame count of zero shows the capture endpoint held the whole burst.
    while (answered.size() < 1000 && WaitForFrame(*m_capture, reply, 3000ms))
        if (reply.msg_type.get() == MsgDiscover)
            answered.insert(MacText(reply.src_mac));
    EXPECT_EQ(answered.size(), 1000u);
    EXPECT_EQ(m_capture->DroppedFrames(), 0u);
}
