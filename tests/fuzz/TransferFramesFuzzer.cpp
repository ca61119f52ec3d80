// Fuzz target: one transfer in the transfers' bookkeeping on a fake clock, driven by a run of
// events taken from the input: acknowledgements (of the chunk in flight, of any chunk, the
// 0xFFFF wildcard), stray frames, bursts of them, frames from another device, captured bytes
// of any length, steps of the clock, sleeping until the next due time, and a stop.
//
// Input: byte 0 chooses the transfer (bit 0: the anti-theft command, else a file; bit 1: a
// logo, else a configuration file), bytes 1-2 the file's length; then the events.
//
// Beside it runs a model of the rules: a frame is acknowledged by a frame from its device with
// its type, op_code 4 and its seq_no, or seq_no 0xFFFF (the command only by type 3, op_code 4,
// seq_no 1); every other frame from the device is a stray. The transfer must end exactly once;
// with success only when its last chunk was acknowledged, each chunk following the one before
// at once; with failure only after 5 s of silence or 100000 strays on one frame; resent only
// at each further second of silence or 20000 strays; and never still waiting once the clock
// has passed 5 s beyond its frame.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "FuzzFiles.h"
#include "link/FileChunker.h"
#include "link/FrameSources.h"
#include "link/LinkFrame.h"
#include "link/TransferSchedule.h"

using namespace lumicord;
using namespace std::chrono_literals;

namespace {

using Clock = CTransferSchedule::Clock;

constexpr MacAddress kDevice = {0x02, 0x00, 0x00, 0x00, 0x0f, 0x01};
constexpr MacAddress kOther = {0x02, 0x00, 0x00, 0x00, 0x0f, 0x02};
constexpr MacAddress kProgram = {0x02, 0x00, 0x00, 0x00, 0x0f, 0x0f};
constexpr std::size_t kMaxFileLength = 20 * 1024; // 21 chunks at most
constexpr std::uint32_t kStrayResend = 20000;
constexpr std::uint32_t kStrayFail = 100000;
constexpr Clock::duration kSilenceResend = 1s;
constexpr Clock::duration kSilenceFail = 5s;

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

// Reads the input from the front; past its end every byte reads 0.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool More() const { return at < size; }
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::uint16_t Word() {
        const std::uint16_t high = Byte();
        return static_cast<std::uint16_t>((high << 8) | Byte());
    }
};

LinkFrame FrameFrom(const MacAddress& source, std::uint16_t msgType, std::uint16_t opCode,
                    std::uint16_t seqNo) {
    LinkFrame frame = BuildFrameTemplate(kProgram, source);
    frame.msg_type.set(msgType);
    frame.op_code.set(opCode);
    frame.seq_no.set(seqNo);
    return frame;
}

struct Model {
    bool command = false;
    std::uint16_t msgType = 0;
    std::uint16_t opCode = 0;
    std::uint64_t chunks = 0; // how many the transfer has

    Clock::time_point now{1h};
    std::uint64_t chunk = 0; // the one in flight, from 1
    Clock::time_point frameStart{};
    std::uint32_t strays = 0;
    int sends = 0; // of the chunk in flight
    int silenceResends = 0;
    int strayResends = 0;
    bool acknowledged = false; // the chunk in flight

    // What the schedule is doing when it calls back.
    enum class In { Begin, Frame, Time, Stop } in = In::Begin;
    bool strayJustCounted = false;
    int ended = 0;
    WaitResult result = WaitResult::Stopped;

    std::uint16_t SeqNo() const { return command ? 1 : ChunkSeqNo(chunk); }

    bool IsAcknowledgement(const LinkFrame& frame) const {
        if (command)
            return frame.msg_type.get() == MsgAntiTheft && frame.op_code.get() == OpReply &&
                   frame.seq_no.get() == 1;
        return frame.seq_no.get() == kWildcardSeqNo ||
               (frame.msg_type.get() == msgType && frame.op_code.get() == OpReply &&
                frame.seq_no.get() == SeqNo());
    }

    void OnSend(const LinkFrame& frame) {
        Check(ended == 0);
        Check(std::memcmp(frame.dst_mac, kDevice.data(), 6) == 0);
        Check(std::memcmp(frame.src_mac, kProgram.data(), 6) == 0);
        Check(frame.msg_type.get() == msgType && frame.op_code.get() == opCode);
        const bool first = in == In::Begin || acknowledged;
        if (first) {
            // The next chunk, at once: at the start or on its predecessor's acknowledgement.
            Check(in == In::Begin || in == In::Frame);
            ++chunk;
            Check(chunk <= chunks);
            Check(frame.seq_no.get() == SeqNo());
            frameStart = now;
            strays = 0;
            sends = 1;
            silenceResends = 0;
            strayResends = 0;
            acknowledged = false;
            return;
        }
        // A resend of the chunk in flight: after a 20000th stray, or a further second of
        // silence.
        Check(frame.seq_no.get() == SeqNo());
        ++sends;
        if (in == In::Frame && strayJustCounted && strays % kStrayResend == 0) {
            ++strayResends;
        } else {
            Check(in == In::Time);
            ++silenceResends;
            Check(now - frameStart >= silenceResends * kSilenceResend);
        }
        Check(sends <= 9 && silenceResends <= 4 && strayResends <= 4);
    }

    void OnEnded(WaitResult how) {
        Check(ended == 0);
        ++ended;
        result = how;
        switch (how) {
        case WaitResult::Acknowledged:
            Check(in == In::Frame && acknowledged && chunk == chunks);
            break;
        case WaitResult::Failed:
            Check(!acknowledged);
            if (in == In::Frame)
                Check(strays >= kStrayFail);
            else
                Check(in == In::Time && now - frameStart >= kSilenceFail);
            break;
        case WaitResult::Stopped:
            Check(in == In::Stop);
            break;
        }
    }
};

struct Transfer {
    Model model;
    CTransferSchedule schedule{[this](const LinkFrame& frame) {
        model.OnSend(frame);
    }};

    void Deliver(const LinkFrame& frame) {
        const bool fromDevice = std::memcmp(frame.src_mac, kDevice.data(), 6) == 0;
        model.in = Model::In::Frame;
        model.strayJustCounted = false;
        if (fromDevice && model.ended == 0) {
            if (model.IsAcknowledgement(frame)) {
                model.acknowledged = true;
            } else {
                ++model.strays;
                model.strayJustCounted = true;
            }
        }
        schedule.OnFrame(frame, model.now);
        if (model.ended == 0) {
            // Neither acknowledged with chunks left (the next went out) nor past the limit.
            Check(!model.acknowledged && model.strays < kStrayFail);
        }
    }

    void Tick(Clock::time_point to) {
        model.now = std::max(model.now, to);
        model.in = Model::In::Time;
        schedule.OnTime(model.now);
        if (model.ended == 0)
            Check(model.now - model.frameStart < kSilenceFail);
    }

    // Sleeps as the path's thread does, until the next due time.
    void SleepToNextDue() {
        const Clock::time_point due = schedule.NextDue();
        if (model.ended == 0)
            Check(due != Clock::time_point::max() && due <= model.frameStart + kSilenceFail);
        if (due != Clock::time_point::max())
            Tick(due);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    const std::uint8_t shape = in.Byte();
    const std::size_t length = in.Word() % (kMaxFileLength + 1);

    Transfer transfer;
    Model& model = transfer.model;
    model.command = (shape & 1) != 0;
    model.msgType = model.command ? MsgAntiTheft : (shape & 2) != 0 ? MsgLogo : MsgConfigFile;
    model.opCode = model.command      ? OpAntiTheftCommand
                   : (shape & 2) != 0 ? OpLogoChunk
                                      : OpConfigChunk;
    model.chunks = model.command ? 1 : std::max<std::uint64_t>(1, (length + 1023) / 1024);

    LinkFrame templ = BuildFrameTemplate(kDevice, kProgram);
    templ.msg_type.set(model.msgType);
    templ.op_code.set(model.opCode);
    templ.file_count.set(1);
    CFileChunker file;
    std::optional<CFileSource> fileSource;
    std::optional<CCommandSource> commandSource;
    if (model.command) {
        commandSource.emplace(BuildAntiTheftCommand(templ, "{\"lockcode\":\"1234\"}"));
    } else {
        Check(file.Open(fuzz::WriteScratch("transfer.bin", std::string(length, 'x'))));
        fileSource.emplace(file, templ, model.msgType);
    }
    CFrameSource& source = model.command ? static_cast<CFrameSource&>(*commandSource) : *fileSource;
    transfer.schedule.Begin(
        kDevice, source, [&](WaitResult how, const WaitCounters&) { model.OnEnded(how); },
        model.now);
    Check(model.ended == 0 && model.chunk == 1);

    while (in.More()) {
        const std::uint8_t event = in.Byte();
        switch (event % 10) {
        case 0: // the acknowledgement of the chunk in flight
            transfer.Deliver(FrameFrom(kDevice, model.msgType, OpReply, model.SeqNo()));
            break;
        case 1: // an acknowledgement of some chunk, of some type
            transfer.Deliver(FrameFrom(kDevice, in.Byte() % 4, OpReply, in.Word()));
            break;
        case 2: // the wildcard, with any type and code
            transfer.Deliver(FrameFrom(kDevice, in.Byte(), in.Byte(), kWildcardSeqNo));
            break;
        case 3: { // any frame from the device
            const std::uint16_t msgType = in.Word();
            const std::uint16_t opCode = in.Word();
            transfer.Deliver(FrameFrom(kDevice, msgType, opCode, in.Word()));
            break;
        }
        case 4: { // a burst of up to 65535 outcome frames from the device
            const std::uint32_t count = in.Word();
            const LinkFrame stray = FrameFrom(kDevice, MsgConfigFile, OpConfigOk, 0);
            for (std::uint32_t n = 0; n < count && model.ended == 0; ++n)
                transfer.Deliver(stray);
            break;
        }
        case 5: // another device's acknowledgement of the chunk in flight
            transfer.Deliver(FrameFrom(kOther, model.msgType, OpReply, model.SeqNo()));
            break;
        case 6: { // captured bytes of any length; bit 7 puts the device's address in
            const std::uint8_t flags = in.Byte();
            const std::size_t take = std::min<std::size_t>(in.Word(), size - in.at);
            LinkFrame frame = ReadCapturedFrame(data + in.at, take);
            in.at += take;
            if ((flags & 0x80) != 0)
                std::memcpy(frame.src_mac, kDevice.data(), 6);
            transfer.Deliver(frame);
            break;
        }
        case 7: // the clock moves on by up to 6.5 s
            transfer.Tick(model.now + std::chrono::microseconds(in.Word() * 100));
            break;
        case 8:
            transfer.SleepToNextDue();
            break;
        case 9: // rarely: every transfer stopped
            if (in.Byte() == 0xA5) {
                model.in = Model::In::Stop;
                transfer.schedule.EndAll(WaitResult::Stopped);
                Check(model.ended == 1);
            }
            break;
        }
        Check(model.ended == 1 || transfer.schedule.Running() == 1);
        Check(model.ended == 0 || transfer.schedule.Running() == 0);
    }

    // No more replies: the transfer must end by failing within 5 s of its frame, or have ended.
    for (int wakes = 0; model.ended == 0; ++wakes) {
        Check(wakes < 16);
        transfer.SleepToNextDue();
    }
    Check(model.ended == 1 && transfer.schedule.Running() == 0);
    Check(transfer.schedule.NextDue() == Clock::time_point::max() ||
          transfer.schedule.Running() == 0);
    return 0;
}
