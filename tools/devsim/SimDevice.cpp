/*
 * Simulates one device of the link protocol. OnFrame sorts an incoming frame into discovery or one
 * of three transfer operations. It updates the counters, then drops the frame if the device is
 * down, the frame is lost, or the device is silent. Replies are built either straight into the
 * caller's vector or, when any segment fault is configured or a reply is held, into scratch that
 * Emit passes through loss, delay, garbage, reordering and duplication. Each transfer kind is
 * reassembled on its own by TakeChunk. The last chunk produces an outcome code from OutcomeCode
 * and hands the data back as a completed transfer. A reply held for reordering is released by the
 * next emitted reply, or by the caller through ReleaseHeld.
 */
#include "SimDevice.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace lumicord::devsim {

// Used for output file names and the summary. The fallback only serves values outside the three
// enumerators.
const char* TransferKindName(TransferKind kind) {
    switch (kind) {
    case TransferKind::Config:
        return "config";
    case TransferKind::Logo:
        return "logo";
    case TransferKind::AntiTheft:
        return "antitheft";
    }
    return "unknown";
}

// Takes the first occurrence of the key and returns the text up to the next quote, with no escape
// handling. For example, {"Lockcode":"1234"} gives 1234. With no closing quote it returns the rest
// of the text, and with no key it returns an empty string.
std::string CommandLockCode(const std::string& command) {
    static const std::string key = "\"Lockcode\":\"";
    const std::size_t start = command.find(key);
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + key.size();
    const std::size_t end = command.find('"', from);
    return command.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// m_random is seeded from m_behaviour.seed, which is valid here only because m_behaviour is
// declared before m_random. The same seed therefore replays the same fault draws for the same
// frames.
CSimDevice::CSimDevice(const MacAddress& mac, DeviceBehaviour behaviour)
    : m_mac(mac), m_behaviour(std::move(behaviour)), m_random(m_behaviour.seed) {}

void CSimDevice::OnFrame(const LinkFrame& in, std::vector<OutFrame>& out,
                         std::vector<CompletedTransfer>& completed, std::int64_t nowMs) {
    const std::uint16_t msg = in.msg_type.get();
    const std::uint16_t op = in.op_code.get();
    // Only discovery requests and the three chunk or command operations get any handling; every
    // other frame returns without touching the counters.
    const bool discovery = msg == MsgDiscover && op == OpDiscoverRequest;
    const bool transfer = (msg == MsgConfigFile && op == OpConfigChunk) ||
                          (msg == MsgLogo && op == OpLogoChunk) ||
                          (msg == MsgAntiTheft && op == OpAntiTheftCommand);
    if (!discovery && !transfer)
        return;
    if (discovery)
        ++m_stats.discoveryRequests;
    else
        ++m_stats.framesReceived[static_cast<std::size_t>(msg - 1)];
    if (Down(nowMs))
        return;
    if (m_random.Chance(m_behaviour.lossShare)) {
        ++m_stats.framesLost;
        return;
    }
    if (m_behaviour.silent)
        return;
    // Without segment faults the replies go out as they are made (a stray flood is thousands).
    const bool faulty = m_behaviour.lossShare > 0 || m_behaviour.dupShare > 0 ||
                        m_behaviour.reorderShare > 0 || m_behaviour.garbageShare > 0 ||
                        m_behaviour.delayMaxMs > 0 || m_hasHeld;
    std::vector<OutFrame>& replies = faulty ? m_replies : out;
    m_replies.clear();
    if (discovery) {
        OnDiscovery(in, replies);
    } else {
        // The short-circuit means m_chunksReceived only counts while a reboot is still pending.
        // For example, with rebootAtChunk 3, the third transfer frame that survives loss goes down
        // for kRebootSilenceMs and is neither taken nor acknowledged.
        if (m_behaviour.rebootAtChunk > 0 && !m_rebooted &&
            ++m_chunksReceived == static_cast<std::uint64_t>(m_behaviour.rebootAtChunk)) {
            m_rebooted = m_down = true;
            m_upAtMs = nowMs + kRebootSilenceMs;
            ++m_stats.reboots;
            return;
        }
        // With noAck, transfer frames are counted but never reassembled, so no transfer ever
        // completes.
        if (!m_behaviour.noAck)
            OnTransferFrame(in, static_cast<TransferKind>(msg - 1), replies, completed);
    }
    if (faulty)
        Emit(m_replies, out);
}

// m_rebooted stays set after coming back, so a device reboots at most once. Any reply held at the
// moment it went down is discarded.
bool CSimDevice::Down(std::int64_t nowMs) {
    if (!m_down)
        return false;
    if (nowMs < m_upAtMs)
        return true;
    // Back as a new device: no transfer, nothing held.
    m_down = false;
    m_transfers = {};
    m_hasHeld = false;
    return false;
}

// Each reply draws in a fixed order: loss, delay, garbage, hold, then duplicate. For example, with
// replies A and B where A is held, out receives B followed by A, with A carrying B's delay. A
// reply held in an earlier call is released behind the first reply that passes here.
void CSimDevice::Emit(const std::vector<OutFrame>& replies, std::vector<OutFrame>& out) {
    for (const OutFrame& reply : replies) {
        if (m_random.Chance(m_behaviour.lossShare)) {
            ++m_stats.repliesLost;
            continue;
        }
        const int delayMs =
            reply.delayMs + m_random.Between(m_behaviour.delayMinMs, m_behaviour.delayMaxMs);
        if (m_random.Chance(m_behaviour.garbageShare)) {
            // The garbage frame takes the reply's own delay, so it arrives just before that reply.
            out.push_back(Garbage(delayMs));
            ++m_stats.garbageSent;
        }
        // Only one reply is held at a time. Each new hold bumps m_heldSerial, which lets the
        // engine's timer tell whether the hold it armed is still the current one.
        if (!m_hasHeld && m_random.Chance(m_behaviour.reorderShare)) {
            m_held = reply;
            m_held.delayMs = delayMs;
            m_hasHeld = true;
            ++m_heldSerial;
            ++m_stats.reordered;
            continue;
        }
        out.push_back(reply);
        out.back().delayMs = delayMs;
        if (m_random.Chance(m_behaviour.dupShare)) {
            out.push_back(out.back());
            ++m_stats.duplicates;
        }
        if (m_hasHeld) {
            m_held.delayMs = delayMs; // right after this one
            ReleaseHeld(out);
        }
    }
}

// Moving out and then resetting m_held leaves the slot empty for the next hold.
void CSimDevice::ReleaseHeld(std::vector<OutFrame>& out) {
    if (!m_hasHeld)
        return;
    m_hasHeld = false;
    out.push_back(std::move(m_held));
    m_held = {};
}

// Noise the link must ignore: a frame of a wrong length (short or long) or of the full length
// with random fields, from this device to the tool. Its fields never make a reply the tool acts
// on: op_code is 0, above the protocol's codes, or an acknowledgement with seq_no 0 (which no
// chunk has), and seq_no is never the 0xFFFF that acknowledges any chunk.
OutFrame CSimDevice::Garbage(int delayMs) {
    OutFrame garbage;
    garbage.delayMs = delayMs;
    // The draw picks one of three cases: a short frame of at least the 14-byte Ethernet header, a
    // long frame of up to 1514 bytes, or a full-size frame with random fields.
    std::size_t length = kLinkFrameSize;
    switch (m_random.Between(0, 2)) {
    case 0:
        length = static_cast<std::size_t>(m_random.Between(14, kLinkFrameSize - 1));
        break;
    case 1:
        length = static_cast<std::size_t>(m_random.Between(kLinkFrameSize + 1, 1514));
        break;
    default:
        break;
    }
    // The buffer is at least a full frame so the LinkFrame copies below stay inside it. It is cut
    // back to the chosen length at the end, which drops the tail fields of short frames.
    garbage.raw.resize(std::max(length, kLinkFrameSize));
    for (std::uint8_t& byte : garbage.raw)
        byte = static_cast<std::uint8_t>(m_random.Next());
    // Only the 14 header bytes are overwritten, so the frame is addressed from this device to the
    // last known tool and passes the capture filter.
    const LinkFrame header = BuildFrameTemplate(m_tool, m_mac);
    std::memcpy(garbage.raw.data(), &header, 14);
    LinkFrame fields;
    std::memcpy(&fields, garbage.raw.data(), kLinkFrameSize);
    switch (m_random.Between(0, 2)) {
    case 0:
        fields.op_code.set(0);
        break;
    case 1:
        fields.op_code.set(
            static_cast<std::uint16_t>(m_random.Between(OpAntiTheftCommand + 1, 0xFFFF)));
        break;
    default:
        fields.msg_type.set(
            static_cast<std::uint16_t>(m_random.Between(MsgConfigFile, MsgAntiTheft)));
        fields.op_code.set(OpReply);
        fields.seq_no.set(0);
        break;
    }
    // Applied after every case, because the random seq_no of the first two cases could be the
    // wildcard.
    if (fields.seq_no.get() == kWildcardSeqNo)
        fields.seq_no.set(0);
    std::memcpy(garbage.raw.data(), &fields, kLinkFrameSize);
    garbage.raw.resize(length);
    return garbage;
}

// The reply is addressed to the sender of `in` and carries the same msg_type and the given op
// code; every other field comes from the template.
LinkFrame CSimDevice::ReplyTo(const LinkFrame& in, std::uint16_t opCode) const {
    MacAddress tool;
    std::memcpy(tool.data(), in.src_mac, 6);
    LinkFrame reply = BuildFrameTemplate(tool, m_mac);
    reply.msg_type.set(in.msg_type.get());
    reply.op_code.set(opCode);
    return reply;
}

// Discovery also records the tool's address, so later garbage and replies know where to go.
void CSimDevice::OnDiscovery(const LinkFrame& in, std::vector<OutFrame>& replies) {
    std::memcpy(m_tool.data(), in.src_mac, 6);
    OutFrame reply{0, ReplyTo(in, OpReply), {}};
    EncodeDevInfo(reply.frame, m_behaviour.info);
    replies.push_back(reply);
}

void CSimDevice::OnTransferFrame(const LinkFrame& in, TransferKind kind,
                                 std::vector<OutFrame>& replies,
                                 std::vector<CompletedTransfer>& completed) {
    std::memcpy(m_tool.data(), in.src_mac, 6);
    Transfer& transfer = m_transfers[static_cast<std::size_t>(kind)];
    const std::uint16_t seq = in.seq_no.get();
    // Copies are counted per transfer kind by repeated seq_no. With secondCopy, the odd copies
    // (1st, 3rd, …) are ignored and the even ones are taken, so every chunk must be sent twice to
    // get through.
    transfer.copies = seq == transfer.lastSeq ? transfer.copies + 1 : 1;
    transfer.lastSeq = seq;

    if (transfer.copies == 1) {
        // The stray flood goes out only for the first copy of a seq_no, not for retries.
        for (int i = 0; i < m_behaviour.strayFlood; ++i) {
            // Same conversation, but seq_no 0 never matches a chunk in flight.
            replies.push_back({0, ReplyTo(in, OpReply), {}});
            ++m_stats.straysSent;
        }
    }
    // A copy that is not acknowledged is treated as lost: its data is not taken either.
    if (m_behaviour.secondCopy && transfer.copies % 2 == 1)
        return;

    const Chunk chunk = TakeChunk(transfer, in);
    // An unplaceable chunk gets no reply at all, so the sender has to retry or fail.
    if (chunk == Chunk::Unplaceable)
        return;
    OutFrame ack{m_behaviour.ackDelayMs, ReplyTo(in, OpReply), {}};
    ack.frame.seq_no.set(seq);
    // Taken and Repeat both get an ack. A repeated last chunk is acknowledged again but produces
    // no second outcome, because TakeChunk already ended the transfer.
    if (chunk != Chunk::Ended) {
        replies.push_back(ack);
        ++m_stats.acksSent;
        return;
    }

    const std::size_t index = static_cast<std::size_t>(kind);
    ++m_stats.transfersCompleted[index];
    m_stats.bytesCompleted[index] += transfer.data.size();
    const std::uint16_t code = OutcomeCode(kind, transfer.data);
    // earlyOutcome only moves the ack after the outcome frames; the number of acks stays the same.
    if (!m_behaviour.earlyOutcome) {
        replies.push_back(ack);
        ++m_stats.acksSent;
    }
    for (int i = 0; i < m_behaviour.outcomeRepeats; ++i) {
        replies.push_back({m_behaviour.ackDelayMs, ReplyTo(in, code), {}});
        ++m_stats.outcomesSent;
    }
    if (m_behaviour.earlyOutcome) {
        replies.push_back(ack);
        ++m_stats.acksSent;
    }
    completed.push_back({kind, std::move(transfer.data)});
    // Clearing after the move leaves the buffer in a known empty state for the next transfer.
    transfer.data.clear();
}

CSimDevice::Chunk CSimDevice::TakeChunk(Transfer& transfer, const LinkFrame& in) {
    const std::uint16_t seq = in.seq_no.get();
    const std::uint16_t pos = in.chunk_pos.get();
    // A transfer opens on seq_no 1 as either the first chunk or a single last chunk. A copy of
    // chunk 1 arriving while only that chunk has been taken does not restart the transfer; it is
    // checked like any other chunk.
    const bool opens = seq == 1 && (pos == ChunkFirst || pos == ChunkLast);
    const bool repeatOfFirst = transfer.inProgress && transfer.chunks == 1 && pos == ChunkFirst;
    if (opens && !repeatOfFirst) {
        transfer.data.clear();
        transfer.chunks = 0;
        transfer.inProgress = true;
    }
    // An out-of-order chunk, or a chunk with no open transfer, is a Repeat only when it matches
    // the seq_no taken last. Otherwise it is Unplaceable.
    if (!transfer.inProgress || seq != ChunkSeqNo(transfer.chunks + 1))
        return transfer.hasTaken && seq == transfer.takenSeq ? Chunk::Repeat : Chunk::Unplaceable;
    // The chunk length comes from the frame but is capped at the data field's size.
    const std::size_t length = std::min<std::size_t>(in.chunk_len.get(), kChunkDataSize);
    transfer.data.insert(transfer.data.end(), in.chunk_data, in.chunk_data + length);
    ++transfer.chunks;
    transfer.hasTaken = true;
    transfer.takenSeq = seq;
    if (pos != ChunkLast)
        return Chunk::Taken;
    transfer.inProgress = false;
    return Chunk::Ended;
}

// Config and logo map Applied to their Ok codes and both Failed and Mismatch to their Fail codes.
// Anti-theft answers a mismatch for any non-Applied outcome, or when a set lock code differs from
// the command's.
std::uint16_t CSimDevice::OutcomeCode(TransferKind kind,
                                      const std::vector<std::uint8_t>& data) const {
    const bool applied = m_behaviour.outcome == Outcome::Applied;
    switch (kind) {
    case TransferKind::Config:
        return applied ? OpConfigOk : OpConfigFail;
    case TransferKind::Logo:
        return applied ? OpLogoOk : OpLogoFail;
    case TransferKind::AntiTheft:
        break;
    }
    const std::string command(data.begin(), data.end());
    if (!applied ||
        (!m_behaviour.lockCode.empty() && CommandLockCode(command) != m_behaviour.lockCode))
        return OpLockcodeMismatch;
    return OpAntiTheftOk;
}

} // namespace lumicord::devsim
