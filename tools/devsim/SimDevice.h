// One simulated device: answers discovery, acknowledges chunks and commands, reassembles
// transfers and reports their outcome, with the fault modes a test may ask for.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "SimRandom.h"
#include "link/LinkFrame.h"
#include "link/MacText.h"

namespace lumicord::devsim {

enum class Outcome { Applied, Failed, Mismatch };

// Transfer kinds, indexed by msg_type - 1.
enum class TransferKind { Config = 0, Logo = 1, AntiTheft = 2 };
constexpr std::size_t kTransferKinds = 3;
const char* TransferKindName(TransferKind kind);

struct DeviceBehaviour {
    DevInfoTexts info;
    Outcome outcome = Outcome::Applied;
    std::string lockCode;    // empty: any lock code is accepted
    bool silent = false;     // never answers anything
    bool noAck = false;      // answers discovery, acknowledges nothing
    bool secondCopy = false; // acknowledges only every second copy of a frame
    int ackDelayMs = 0;      // delay of every acknowledgement (and what follows it)
    int strayFlood = 0;      // stray frames sent when a new chunk arrives
    int outcomeRepeats = 1;  // copies of each outcome frame

    // Faults of a bad segment, drawn from `seed`: shares from 0 to 1.
    std::uint64_t seed = 0;
    double lossShare = 0;    // frames received, and replies, dropped
    double dupShare = 0;     // replies sent twice
    double reorderShare = 0; // replies held back and sent after the next one
    double garbageShare = 0; // replies preceded by a frame of the wrong length or random fields
    int delayMinMs = 0;      // each reply delayed by a time in this range
    int delayMaxMs = 0;
    bool earlyOutcome = false; // the outcome goes before the last chunk's acknowledgement
    int rebootAtChunk = 0;     // down when this chunk arrives (counted from 1), then new; 0 never
};

// How long a rebooting device is silent, and the longest a reply is held back waiting for the
// next one.
constexpr int kRebootSilenceMs = 2000;
constexpr int kReorderHoldMs = 500;

// A frame the device sends, `delayMs` after the frame that caused it: `frame`, or `raw` when
// that is not empty (a frame of another length).
struct OutFrame {
    int delayMs = 0;
    LinkFrame frame;
    std::vector<std::uint8_t> raw;
};

struct CompletedTransfer {
    TransferKind kind;
    std::vector<std::uint8_t> data;
};

struct DeviceStats {
    std::uint64_t discoveryRequests = 0;
    std::uint64_t acksSent = 0;
    std::uint64_t outcomesSent = 0;
    std::uint64_t straysSent = 0;
    std::uint64_t framesLost = 0;  // received and dropped
    std::uint64_t repliesLost = 0; // made and dropped
    std::uint64_t duplicates = 0;
    std::uint64_t reordered = 0;
    std::uint64_t garbageSent = 0;
    std::uint64_t reboots = 0;
    std::array<std::uint64_t, kTransferKinds> framesReceived{};
    std::array<std::uint64_t, kTransferKinds> transfersCompleted{};
    std::array<std::uint64_t, kTransferKinds> bytesCompleted{};
};

class CSimDevice {
public:
    CSimDevice(const MacAddress& mac, DeviceBehaviour behaviour);

    // Handles one frame sent to this device (or broadcast) at `nowMs` (any steady origin).
    // Frames to send go to `out`, transfers that this frame completed to `completed`.
    void OnFrame(const LinkFrame& in, std::vector<OutFrame>& out,
                 std::vector<CompletedTransfer>& completed, std::int64_t nowMs = 0);

    // A reply held back for reordering, waiting for the next one. Its serial changes with
    // every reply held; the caller releases it after kReorderHoldMs if it is still the same.
    bool HasHeld() const { return m_hasHeld; }
    std::uint64_t HeldSerial() const { return m_heldSerial; }
    void ReleaseHeld(std::vector<OutFrame>& out);

    const MacAddress& Mac() const { return m_mac; }
    const DeviceStats& Stats() const { return m_stats; }

private:
    struct Transfer {
        std::vector<std::uint8_t> data;
        std::uint64_t chunks = 0; // chunks taken into `data`
        bool inProgress = false;
        std::uint16_t lastSeq = 0; // seq_no of the latest frame seen, and its copies
        std::uint64_t copies = 0;
        bool hasTaken = false; // a chunk was taken; `takenSeq` is the latest one's seq_no
        std::uint16_t takenSeq = 0;
    };
    enum class Chunk { Taken, Ended, Repeat, Unplaceable };

    void OnDiscovery(const LinkFrame& in, std::vector<OutFrame>& replies);
    void OnTransferFrame(const LinkFrame& in, TransferKind kind, std::vector<OutFrame>& replies,
                         std::vector<CompletedTransfer>& completed);
    // Taken (Ended when it was the last), a copy of the chunk taken last (acknowledged again),
    // or a chunk this device cannot place (not acknowledged: it has no transfer it belongs to).
    Chunk TakeChunk(Transfer& transfer, const LinkFrame& in);
    // True while down; brings the device back, state forgotten, once the silence is over.
    bool Down(std::int64_t nowMs);
    // Puts the device's replies on the segment through the segment's faults.
    void Emit(const std::vector<OutFrame>& replies, std::vector<OutFrame>& out);
    OutFrame Garbage(int delayMs);
    std::uint16_t OutcomeCode(TransferKind kind, const std::vector<std::uint8_t>& data) const;
    LinkFrame ReplyTo(const LinkFrame& in, std::uint16_t opCode) const;

    MacAddress m_mac;
    DeviceBehaviour m_behaviour;
    DeviceStats m_stats;
    std::array<Transfer, kTransferKinds> m_transfers;

    MacAddress m_tool{}; // where replies go: the source of the latest request
    CSimRandom m_random;
    std::uint64_t m_chunksReceived = 0; // chunk frames received while up, for the reboot
    bool m_rebooted = false;            // a device reboots once
    bool m_down = false;
    std::int64_t m_upAtMs = 0;
    bool m_hasHeld = false;
    OutFrame m_held;
    std::uint64_t m_heldSerial = 0;
    std::vector<OutFrame> m_replies; // scratch
};

// The "Lockcode" value of an anti-theft command text; empty when it has none.
std::string CommandLockCode(const std::string& command);

} // namespace lumicord::devsim
