// The simulated device without a network: replies, reassembly, outcomes, fault modes, and the
// faults of a bad segment drawn from a seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "SimDevice.h"

using namespace lumicord;
using namespace lumicord::devsim;

namespace {

// kTool is the tool's address and kMac the simulated device's. Every real reply must go from kMac
// to kTool, which From checks.
const MacAddress kTool = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
const MacAddress kMac = {0x02, 0x00, 0x00, 0x00, 0x00, 0x09};

// What one OnFrame call produced: frames to send, and transfers that finished.
struct Result {
    std::vector<OutFrame> out;
    std::vector<CompletedTransfer> completed;
};

// Calls OnFrame without a time argument. Tests that need a clock call the four-argument form
// themselves.
Result Feed(CSimDevice& device, const LinkFrame& frame) {
    Result r;
    device.OnFrame(frame, r.out, r.completed);
    return r;
}

// Builds the chunk starting at byte `start` of `file`, with at most kChunkDataSize bytes of data.
// `start` must not exceed file.size(), because the subtraction is unsigned.
LinkFrame Chunk(std::uint16_t msg, std::uint16_t op, std::uint64_t number, std::uint64_t start,
                const std::string& file) {
    LinkFrame frame = BuildFrameTemplate(kMac, kTool);
    frame.msg_type.set(msg);
    frame.op_code.set(op);
    const std::size_t size = std::min<std::size_t>(kChunkDataSize, file.size() - start);
    FillChunk(frame, number, start, reinterpret_cast<const std::uint8_t*>(file.data()) + start,
              size, file.size());
    return frame;
}

// The chunks of `file` as the tool cuts them.
std::vector<LinkFrame> Chunks(std::uint16_t msg, std::uint16_t op, const std::string& file) {
    // Chunk numbers start at 1 and are taken from the frame's seq_no when the device acknowledges.
    std::vector<LinkFrame> frames;
    std::uint64_t start = 0;
    std::uint64_t number = 1;
    // A do-while loop, so an empty file still yields one frame, numbered 1, with no data. That is
    // the single frame EmptyFileIsOneFrame sends.
    do {
        frames.push_back(Chunk(msg, op, number++, start, file));
        start += kChunkDataSize;
    } while (start < file.size());
    return frames;
}

// True when a frame goes from the device to the tool, on the link EtherType, with the given
// message type and op code.
bool From(const LinkFrame& f, std::uint16_t msg, std::uint16_t op) {
    return std::memcmp(f.dst_mac, kTool.data(), 6) == 0 &&
           std::memcmp(f.src_mac, kMac.data(), 6) == 0 && f.ether_type.get() == kLinkEtherType &&
           f.msg_type.get() == msg && f.op_code.get() == op;
}

} // namespace

// A discovery request gets exactly one reply, and its DevInfo carries the configured SSIDs and
// keys.
TEST(SimDevice, AnswersDiscoveryWithItsDevInfo) {
    DeviceBehaviour behaviour;
    behaviour.info = {"Shop-2G", "Shop-5G", "secret24", "secret5"};
    CSimDevice device(kMac, behaviour);
    const Result r = Feed(device, BuildDiscoveryRequest(kTool));
    ASSERT_EQ(r.out.size(), 1u);
    EXPECT_TRUE(From(r.out[0].frame, MsgDiscover, OpReply));
    const DevInfoTexts texts = DecodeDevInfo(r.out[0].frame);
    EXPECT_EQ(texts.ssid2, "Shop-2G");
    EXPECT_EQ(texts.wpakey5, "secret5");
}

TEST(SimDevice, ReassemblesAcknowledgesAndReportsOnce) {
    // A varying byte pattern, so the final comparison checks the reassembled content and not just
    // its length.
    std::string file(3000, '\0');
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>(i * 7);
    const std::vector<LinkFrame> chunks = Chunks(MsgLogo, OpLogoChunk, file);
    ASSERT_EQ(chunks.size(), 3u);
    CSimDevice device(kMac, DeviceBehaviour{});

    Result first = Feed(device, chunks[0]);
    Result repeat = Feed(device, chunks[0]); // its acknowledgement was lost: acked, not taken twice
    ASSERT_EQ(repeat.out.size(), 1u);
    // A repeated chunk is acknowledged again with its own number, 1, without being stored a second
    // time.
    EXPECT_EQ(repeat.out[0].frame.seq_no.get(), 1);
    Feed(device, chunks[1]);
    Result last = Feed(device, chunks[2]);

    ASSERT_EQ(first.out.size(), 1u);
    EXPECT_TRUE(From(first.out[0].frame, MsgLogo, OpReply));
    ASSERT_EQ(last.out.size(), 2u); // the acknowledgement, then the outcome
    // The last chunk's acknowledgement carries number 3. The logo outcome comes only after it.
    EXPECT_EQ(last.out[0].frame.seq_no.get(), 3);
    EXPECT_TRUE(From(last.out[1].frame, MsgLogo, OpLogoOk));
    ASSERT_EQ(last.completed.size(), 1u);
    EXPECT_EQ(last.completed[0].kind, TransferKind::Logo);
    EXPECT_EQ(std::string(last.completed[0].data.begin(), last.completed[0].data.end()), file);
    // Across these tests, Stats index 0 is the config file, 1 the logo and 2 the anti-theft
    // command. The four logo frames received include the repeated first chunk.
    EXPECT_EQ(device.Stats().transfersCompleted[1], 1u);
    EXPECT_EQ(device.Stats().framesReceived[1], 4u);
}

// An empty file is one chunk that both opens and completes a transfer. The next transfer then
// starts fresh instead of adding to the finished one.
TEST(SimDevice, EmptyFileIsOneFrameAndANewTransferStartsAfresh) {
    CSimDevice device(kMac, DeviceBehaviour{});
    Result empty = Feed(device, Chunks(MsgConfigFile, OpConfigChunk, "")[0]);
    ASSERT_EQ(empty.completed.size(), 1u);
    EXPECT_TRUE(empty.completed[0].data.empty());
    Result next = Feed(device, Chunks(MsgConfigFile, OpConfigChunk, "<xml/>")[0]);
    ASSERT_EQ(next.completed.size(), 1u);
    EXPECT_EQ(std::string(next.completed[0].data.begin(), next.completed[0].data.end()), "<xml/>");
    // The outcome is the last frame sent, after the chunk acknowledgement.
    EXPECT_TRUE(From(next.out.back().frame, MsgConfigFile, OpConfigOk));
}

TEST(SimDevice, OutcomeCodesByConfiguredOutcomeAndLockCode) {
    const std::string command =
        R"({"Lockcode":"abc","Enable":"1","ACName":"","DNS1":"","DNS2":""})";
    struct Case {
        std::uint16_t msg;
        Outcome outcome;
        const char* lockCode;
        std::uint16_t expected;
    } cases[] = {
        {MsgConfigFile, Outcome::Applied, "", OpConfigOk},
        {MsgConfigFile, Outcome::Failed, "", OpConfigFail},
        {MsgLogo, Outcome::Failed, "", OpLogoFail},
        {MsgAntiTheft, Outcome::Applied, "", OpAntiTheftOk},
        {MsgAntiTheft, Outcome::Applied, "abc", OpAntiTheftOk},
        {MsgAntiTheft, Outcome::Applied, "abd", OpLockcodeMismatch},
        {MsgAntiTheft, Outcome::Mismatch, "", OpLockcodeMismatch},
    };
    // Each case gets a fresh device. Its single frame is the whole transfer, so the device answers
    // with two frames: the OpReply acknowledgement, then the outcome. An empty lockCode accepts
    // the command's "abc", "abc" matches it, "abd" does not, and Outcome::Mismatch reports a
    // mismatch even with no lock code set.
    for (const Case& c : cases) {
        DeviceBehaviour behaviour;
        behaviour.outcome = c.outcome;
        behaviour.lockCode = c.lockCode;
        CSimDevice device(kMac, behaviour);
        const LinkFrame frame =
            c.msg == MsgAntiTheft
                ? BuildAntiTheftCommand(BuildFrameTemplate(kMac, kTool), command)
                : Chunks(c.msg, c.msg == MsgLogo ? OpLogoChunk : OpConfigChunk, "data")[0];
        const Result r = Feed(device, frame);
        ASSERT_EQ(r.out.size(), 2u);
        EXPECT_EQ(r.out[0].frame.op_code.get(), OpReply);
        EXPECT_EQ(r.out[1].frame.op_code.get(), c.expected) << c.msg << " " << c.lockCode;
    }
}

TEST(SimDevice, FaultModes) {
    const LinkFrame command = BuildAntiTheftCommand(BuildFrameTemplate(kMac, kTool), "{}");
    {
        // A silent device answers nothing, not even discovery.
        DeviceBehaviour b;
        b.silent = true;
        CSimDevice device(kMac, b);
        EXPECT_TRUE(Feed(device, BuildDiscoveryRequest(kTool)).out.empty());
        EXPECT_TRUE(Feed(device, command).out.empty());
    }
    {
        // noAck still answers discovery and counts the command as received, under index 2, but
        // sends nothing for it.
        DeviceBehaviour b;
        b.noAck = true;
        CSimDevice device(kMac, b);
        EXPECT_EQ(Feed(device, BuildDiscoveryRequest(kTool)).out.size(), 1u);
        EXPECT_TRUE(Feed(device, command).out.empty());
        EXPECT_EQ(device.Stats().framesReceived[2], 1u);
    }
    {
        DeviceBehaviour b;
        // With secondCopy, the first copy of a command is ignored, the second is answered, and a
        // third is ignored again.
        b.secondCopy = true;
        CSimDevice device(kMac, b);
        EXPECT_TRUE(Feed(device, command).out.empty());
        EXPECT_EQ(Feed(device, command).out.size(), 2u); // acknowledgement and outcome
        EXPECT_TRUE(Feed(device, command).out.empty());
    }
    {
        DeviceBehaviour b;
        b.strayFlood = 5;
        b.ackDelayMs = 40;
        b.outcomeRepeats = 3;
        CSimDevice device(kMac, b);
        const Result r = Feed(device, command);
        // Five strays, one acknowledgement and three outcome repeats make 5 + 1 + 3 = 9 frames.
        ASSERT_EQ(r.out.size(), 5u + 1u + 3u);
        for (int i = 0; i < 5; ++i) {
            // Strays go out at once. The acknowledgement and the outcomes all wait the 40 ms ack
            // delay.
            EXPECT_EQ(r.out[i].delayMs, 0);
            EXPECT_FALSE(IsAntiTheftAcknowledgement(r.out[i].frame)); // strays never match
            // Strays never carry the wildcard sequence number, so the tool cannot take one for its
            // own reply.
            EXPECT_NE(r.out[i].frame.seq_no.get(), kWildcardSeqNo);
        }
        EXPECT_TRUE(IsAntiTheftAcknowledgement(r.out[5].frame));
        for (std::size_t i = 5; i < r.out.size(); ++i)
            EXPECT_EQ(r.out[i].delayMs, 40);
        for (std::size_t i = 6; i < r.out.size(); ++i)
            EXPECT_EQ(r.out[i].frame.op_code.get(), OpAntiTheftOk);
    }
}

namespace {

// The tool's side of one transfer: each chunk sent up to 5 times, 1 s apart, until a reply the
// device made for it acknowledges it. The device's replies in the order it made them.
struct Conversation {
    std::vector<OutFrame> replies;
    // Becomes false when one chunk goes unacknowledged after five copies. SendAsTool then stops at
    // that chunk.
    bool acknowledged = true;
};

Conversation SendAsTool(CSimDevice& device, std::uint16_t msg, std::uint16_t op,
                        const std::string& file, std::int64_t startMs) {
    Conversation c;
    std::int64_t now = startMs;
    for (const LinkFrame& chunk : Chunks(msg, op, file)) {
        bool acked = false;
        // The clock moves 1000 ms after every copy, including the acknowledged one. The next chunk
        // is therefore sent one second after the copy that was acknowledged.
        for (int copy = 0; copy < 5 && !acked; ++copy, now += 1000) {
            std::vector<OutFrame> out;
            std::vector<CompletedTransfer> completed;
            device.OnFrame(chunk, out, completed, now);
            for (const OutFrame& reply : out) {
                // Only frame replies can acknowledge. Raw replies are garbage bytes: they are
                // recorded but never count.
                acked = acked || (reply.raw.empty() &&
                                  IsChunkAcknowledgement(reply.frame, msg, chunk.seq_no.get()));
                c.replies.push_back(reply);
            }
        }
        if (!acked) {
            c.acknowledged = false;
            return c;
        }
    }
    return c;
}

// Serializes each reply as its delay, a colon, then either the whole LinkFrame struct or the raw
// bytes. Two runs give equal strings only if every draw matched.
std::string Bytes(const std::vector<OutFrame>& frames) {
    std::string bytes;
    for (const OutFrame& f : frames) {
        bytes += std::to_string(f.delayMs) + ":";
        if (f.raw.empty())
            bytes.append(reinterpret_cast<const char*>(&f.frame), sizeof f.frame);
        else
            bytes.append(f.raw.begin(), f.raw.end());
    }
    return bytes;
}

// Turns on every segment fault for `seed`: 20% loss, 30% duplication, reordering and garbage, and
// delays from 0 to 50 ms.
DeviceBehaviour Everything(std::uint64_t seed) {
    DeviceBehaviour b;
    b.seed = seed;
    b.lossShare = 0.2;
    b.dupShare = 0.3;
    b.reorderShare = 0.3;
    b.garbageShare = 0.3;
    b.delayMinMs = 0;
    b.delayMaxMs = 50;
    return b;
}

// Discovery requests and a 5000-byte logo, as the tool would send them.
std::string Converse(const DeviceBehaviour& behaviour) {
    CSimDevice device(kMac, behaviour);
    std::vector<OutFrame> all;
    // Fifty discovery requests at 0 to 49 ms, then the logo starting at 100 ms, so loss,
    // duplication and reordering all get many draws.
    for (int i = 0; i < 50; ++i) {
        std::vector<CompletedTransfer> completed;
        device.OnFrame(BuildDiscoveryRequest(kTool), all, completed, i);
    }
    const Conversation c = SendAsTool(device, MsgLogo, OpLogoChunk, std::string(5000, 'x'), 100);
    all.insert(all.end(), c.replies.begin(), c.replies.end());
    return Bytes(all);
}

} // namespace

// The same seed must give byte-identical replies and timings. A different seed must change at
// least one draw.
TEST(SimDevice, SameSeedRepeatsEveryDraw) {
    const std::string first = Converse(Everything(7));
    EXPECT_EQ(Converse(Everything(7)), first);
    EXPECT_NE(Converse(Everything(8)), first);
}

TEST(SimDevice, SharesOfSegmentFaultsComeOutNearTheirValue) {
    struct Case {
        const char* name;
        double loss, dup, garbage;
        double framesPerRequest, garbagePerRequest;
    };
    const Case cases[] = {
        // A request is lost, or its reply is: 0.75 * 0.75 get through.
        {"loss", 0.25, 0, 0, 0.5625, 0},
        {"dup", 0, 0.5, 0, 1.5, 0},
        {"garbage", 0, 0, 0.5, 1.5, 0.5},
    };
    // Each case uses seed 11 and 4000 discovery requests. A 0.5 duplication share gives 1 + 0.5 =
    // 1.5 frames per request. A 0.5 garbage share adds half a garbage frame to each reply, giving
    // 1.5 frames, of which 0.5 are garbage.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceBehaviour b;
        b.seed = 11;
        b.lossShare = c.loss;
        b.dupShare = c.dup;
        b.garbageShare = c.garbage;
        CSimDevice device(kMac, b);
        constexpr int kRequests = 4000;
        std::vector<OutFrame> out;
        std::vector<CompletedTransfer> completed;
        for (int i = 0; i < kRequests; ++i)
            device.OnFrame(BuildDiscoveryRequest(kTool), out, completed, i);
        const auto garbage =
            std::count_if(out.begin(), out.end(), [](const OutFrame& f) { return !f.raw.empty(); });
        // A tolerance of 0.05 on per-request averages over 4000 requests.
        EXPECT_NEAR(static_cast<double>(out.size()) / kRequests, c.framesPerRequest, 0.05);
        EXPECT_NEAR(static_cast<double>(garbage) / kRequests, c.garbagePerRequest, 0.05);
    }
}

TEST(SimDevice, EarlyOutcomeReorderAndDelay) {
    const std::vector<LinkFrame> chunks =
        Chunks(MsgConfigFile, OpConfigChunk, std::string(2000, 'c'));
    {
        DeviceBehaviour b;
        // With earlyOutcome, the outcome goes out ahead of the last chunk's acknowledgement.
        b.earlyOutcome = true;
        CSimDevice device(kMac, b);
        Feed(device, chunks[0]);
        const Result last = Feed(device, chunks[1]);
        ASSERT_EQ(last.out.size(), 2u);
        EXPECT_TRUE(From(last.out[0].frame, MsgConfigFile, OpConfigOk));
        EXPECT_TRUE(IsChunkAcknowledgement(last.out[1].frame, MsgConfigFile, 2));
    }
    {
        DeviceBehaviour b;
        // A reorder share of 1 holds back every reply until the next one is sent.
        b.reorderShare = 1;
        CSimDevice device(kMac, b);
        EXPECT_TRUE(Feed(device, chunks[0]).out.empty()); // held back
        EXPECT_TRUE(device.HasHeld());
        // The last chunk's acknowledgement goes, the held one after it, and the outcome is
        // held in turn.
        const Result next = Feed(device, chunks[1]);
        ASSERT_EQ(next.out.size(), 2u);
        EXPECT_TRUE(IsChunkAcknowledgement(next.out[0].frame, MsgConfigFile, 2));
        EXPECT_TRUE(IsChunkAcknowledgement(next.out[1].frame, MsgConfigFile, 1));
        ASSERT_TRUE(device.HasHeld());
        std::vector<OutFrame> released;
        device.ReleaseHeld(released); // no later reply came: the hold ends
        ASSERT_EQ(released.size(), 1u);
        EXPECT_TRUE(From(released[0].frame, MsgConfigFile, OpConfigOk));
        EXPECT_FALSE(device.HasHeld());
    }
    {
        DeviceBehaviour b;
        // Alternating chunk 1 and chunk 2 makes each pair a complete two-chunk transfer, so
        // outcomes are reordered as well as acknowledgements.
        b.reorderShare = 0.5;
        b.seed = 3;
        CSimDevice device(kMac, b);
        // Over many replies, a held one always goes out right after the next one.
        std::vector<OutFrame> out;
        std::vector<CompletedTransfer> completed;
        for (int i = 0; i < 200; ++i)
            device.OnFrame(chunks[i % 2], out, completed, i);
        EXPECT_GT(device.Stats().reordered, 50u);
        // Reordering loses nothing: with a held reply counted, at least one frame came out per
        // chunk.
        EXPECT_GE(out.size() + (device.HasHeld() ? 1 : 0), 200u);
    }
    {
        // Every delay is the drawn segment delay of 10 to 20 ms plus the 5 ms ack delay, so all
        // fall within 15 to 25. More than five distinct values show that the delay is drawn per
        // frame.
        DeviceBehaviour b;
        b.delayMinMs = 10;
        b.delayMaxMs = 20;
        b.ackDelayMs = 5;
        b.seed = 5;
        CSimDevice device(kMac, b);
        std::set<int> delays;
        for (int i = 0; i < 100; ++i)
            for (const OutFrame& f : Feed(device, chunks[0]).out)
                delays.insert(f.delayMs);
        EXPECT_GE(*delays.begin(), 15);
        EXPECT_LE(*delays.rbegin(), 25);
        EXPECT_GT(delays.size(), 5u);
    }
}

TEST(SimDevice, GarbageIsNeverAReplyTheToolActsOn) {
    DeviceBehaviour b;
    // A garbage share of 1 puts a garbage frame before every reply.
    b.garbageShare = 1;
    b.seed = 9;
    CSimDevice device(kMac, b);
    const std::vector<LinkFrame> chunks = Chunks(MsgLogo, OpLogoChunk, std::string(1500, 'g'));
    std::set<std::size_t> lengths;
    for (int i = 0; i < 3000; ++i) {
        const Result r = Feed(device, chunks[static_cast<std::size_t>(i % 2)]);
        ASSERT_GE(r.out.size(), 2u);
        ASSERT_FALSE(r.out[0].raw.empty()); // the garbage comes before its reply
        const std::vector<std::uint8_t>& raw = r.out[0].raw;
        // Lengths are classed as 0 for shorter than a LinkFrame, 1 for exactly one, and 2 for
        // longer. All three classes must occur.
        lengths.insert(raw.size() < kLinkFrameSize ? 0 : raw.size() == kLinkFrameSize ? 1 : 2);
        ASSERT_GE(raw.size(), 14u);
        ASSERT_LE(raw.size(), 1514u);
        LinkFrame read = EmptyFrame(); // as the tool reads it: zero padded or cut
        std::memcpy(&read, raw.data(), std::min(raw.size(), kLinkFrameSize));
        // Garbage still goes from device to tool on the link EtherType, so it passes the tool's
        // address filter and must be rejected by content.
        EXPECT_TRUE(From(read, read.msg_type.get(), read.op_code.get()));
        EXPECT_NE(read.seq_no.get(), kWildcardSeqNo);
        const std::uint16_t op = read.op_code.get();
        // The op code is 0, above OpAntiTheftCommand, or a bare OpReply with sequence 0 outside
        // discovery. None of these is a reply the tool acts on.
        EXPECT_TRUE(op == 0 || op > OpAntiTheftCommand ||
                    (op == OpReply && read.msg_type.get() != MsgDiscover && read.seq_no.get() == 0))
            << op;
    }
    EXPECT_EQ(lengths.size(), 3u); // short, whole and long frames all come
}

TEST(SimDevice, RebootForgetsTheTransferAndComesBackAsANewDevice) {
    struct Case {
        const char* name;
        int rebootAt;
        std::size_t chunks;
        bool carried; // the resends reach the new device with a chunk it can take
    };
    const Case cases[] = {
        {"down at the first chunk: its resend opens the transfer afresh", 1, 3, true},
        {"down mid-transfer: the new device cannot place the resent chunk", 2, 3, false},
        {"down at the only frame of a command", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceBehaviour b;
        b.rebootAtChunk = c.rebootAt;
        CSimDevice device(kMac, b);
        // c.chunks only chooses the file size: 100 bytes for the single-frame case, 2500
        // otherwise.
        const std::string file(c.chunks == 1 ? 100 : 2500, 'r');
        const Conversation first = SendAsTool(device, MsgConfigFile, OpConfigChunk, file, 0);
        EXPECT_EQ(first.acknowledged, c.carried);
        EXPECT_EQ(device.Stats().reboots, 1u);
        // The transfer the reboot cut counts as completed only when the resend could start it
        // again.
        EXPECT_EQ(device.Stats().transfersCompleted[0], c.carried ? 1u : 0u);
        // Once: a later transfer goes through whole.
        const Conversation again = SendAsTool(device, MsgConfigFile, OpConfigChunk, file, 20000);
        EXPECT_TRUE(again.acknowledged);
        // The reboot count stays at 1 because rebootAtChunk fires once per device.
        EXPECT_EQ(device.Stats().reboots, 1u);
        EXPECT_EQ(device.Stats().transfersCompleted[0], c.carried ? 2u : 1u);
    }
    // While down it answers nothing, discovery included.
    DeviceBehaviour b;
    b.rebootAtChunk = 1;
    CSimDevice device(kMac, b);
    const std::vector<LinkFrame> chunks = Chunks(MsgLogo, OpLogoChunk, std::string(10, 'd'));
    std::vector<OutFrame> out;
    std::vector<CompletedTransfer> completed;
    // The first chunk triggers the reboot at time 0. That chunk also gets no reply, since `out` is
    // still empty afterwards.
    device.OnFrame(chunks[0], out, completed, 0);
    // One millisecond before kRebootSilenceMs the device is still down. At exactly
    // kRebootSilenceMs it answers discovery again.
    device.OnFrame(BuildDiscoveryRequest(kTool), out, completed, kRebootSilenceMs - 1);
    EXPECT_TRUE(out.empty());
    device.OnFrame(BuildDiscoveryRequest(kTool), out, completed, kRebootSilenceMs);
    EXPECT_EQ(out.size(), 1u);
}
