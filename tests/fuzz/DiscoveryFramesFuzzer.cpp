// Fuzz target: frames as the discovery manager's capture thread handles them. The input is a
// run of frames, each behind a two-byte big-endian prefix: its low 15 bits are the frame's
// length (what follows, as captured: cut at 1286 bytes, zero padded when short), its top bit
// lets the dispatch thread take the queued replies after it (it always does at the end).
// Beside the manager runs a model of what the frames must do: devices from valid addresses
// enter the list (at most its capacity) and the store with statuses 0; outcome frames give one
// log line each and set their column where the store has the device. The device list, the
// store's rows and statuses and the day logs must agree with the model after every input.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "FuzzFiles.h"
#include "link/AcTransmitManage.h"
#include "link/LinkFrame.h"
#include "records/CSqlManagement.h"
#include "records/ResultLog.h"

using namespace lumicord;

namespace {

constexpr std::size_t kCapacity = 16; // small, so that a short input fills the list
constexpr MacAddress kAdapter = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};

// Stops the run at a broken rule, naming its line.
void Check(bool holds, int line = __builtin_LINE()) {
    if (!holds) {
        std::fprintf(stderr, "DiscoveryFramesFuzzer.cpp:%d: rule broken\n", line);
        __builtin_trap();
    }
}

// The outcome frames and what each records, written out here rather than taken from the link.
struct Outcome {
    int column; // 0 configuration, 1 logo, 2 anti-theft
    int code;
    bool success;
};

std::optional<Outcome> ExpectedOutcome(std::uint16_t msgType, std::uint16_t opCode) {
    static constexpr struct {
        std::uint16_t msgType, opCode;
        Outcome outcome;
    } kOutcomes[] = {
        {1, 6, {0, 2, true}},  {1, 5, {0, 3, false}}, {2, 8, {1, 2, true}},
        {2, 7, {1, 3, false}}, {3, 10, {2, 2, true}}, {3, 9, {2, 7, false}},
    };
    for (const auto& row : kOutcomes)
        if (row.msgType == msgType && row.opCode == opCode)
            return row.outcome;
    return std::nullopt;
}

bool IsValidDevice(const std::uint8_t* mac) {
    static constexpr std::uint8_t kZero[6] = {};
    return (mac[0] & 1) == 0 && std::memcmp(mac, kZero, 6) != 0 &&
           std::memcmp(mac, kAdapter.data(), 6) != 0;
}

std::string Hex(const std::uint8_t* mac) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            text.push_back(':');
        text.push_back(kDigits[mac[i] >> 4]);
        text.push_back(kDigits[mac[i] & 15]);
    }
    return text;
}

struct Model {
    std::deque<std::string> queued;
    std::map<std::string, std::array<int, 3>> stored; // in the list and the store
    std::size_t refused = 0;
    std::size_t successLines = 0;
    std::size_t failLines = 0;

    void Dispatch() {
        for (const std::string& mac : queued) {
            if (stored.count(mac) != 0)
                continue;
            if (stored.size() >= kCapacity) {
                ++refused;
                continue;
            }
            stored[mac] = {0, 0, 0};
        }
        queued.clear();
    }
};

struct Rig {
    std::string folder = fuzz::ScratchFolder();
    std::string logFolder = folder + "Log/";
    CSqlManagement store{folder + "data.mdb"};
    CResultLog log{logFolder};
    std::optional<AcTransmitManage> manager;

    Rig() {
        Check(!store.Open().has_value());
        manager.emplace(store, log, kCapacity);
    }
};

// Records of every day log: each file is the header, then records "MAC\tTYPE\tTIME"; each of
// them ends in LF CR LF. The header is not counted.
std::size_t CountRecords(const std::filesystem::path& logFolder, const char* name) {
    std::size_t records = 0;
    std::error_code error;
    if (!std::filesystem::is_directory(logFolder, error))
        return 0;
    for (const auto& day : std::filesystem::directory_iterator(logFolder)) {
        const std::string text = fuzz::ReadScratch(day.path() / name);
        bool header = true;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find("\n\r\n", start);
            Check(end != std::string::npos);
            if (!header) {
                Check(end - start > 18 && text[start + 17] == '\t');
                ++records;
            }
            header = false;
            start = end + 3;
        }
    }
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    AcTransmitManage& manager = *rig.manager;
    manager.ClearDevices();
    Check(rig.store.DeleteAll());
    std::filesystem::remove_all(rig.logFolder);

    Model model;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const unsigned prefix = (data[at] << 8) | data[at + 1];
        at += 2;
        const std::size_t length = std::min<std::size_t>(prefix & 0x7FFF, size - at);
        const LinkFrame frame = ReadCapturedFrame(data + at, length);
        at += length;
        manager.HandleCaptured(frame, kAdapter);

        const std::uint16_t msgType = frame.msg_type.get();
        const std::uint16_t opCode = frame.op_code.get();
        const std::string mac = Hex(frame.src_mac);
        if (msgType == MsgDiscover && opCode == OpReply && IsValidDevice(frame.src_mac))
            model.queued.push_back(mac);
        if (const std::optional<Outcome> outcome = ExpectedOutcome(msgType, opCode)) {
            ++(outcome->success ? model.successLines : model.failLines);
            const auto found = model.stored.find(mac);
            if (found != model.stored.end())
                found->second[outcome->column] = outcome->code;
        }
        if ((prefix & 0x8000) != 0) {
            manager.DispatchReplies();
            model.Dispatch();
        }
    }
    manager.DispatchReplies();
    model.Dispatch();

    const std::vector<ap_discover_stu> devices = manager.Devices();
    Check(devices.size() <= kCapacity && devices.size() == model.stored.size());
    Check(manager.DevicesRefused() == model.refused);
    for (const ap_discover_stu& device : devices) {
        Check(strnlen(device.mac, sizeof device.mac) == 17);
        Check(model.stored.count(device.mac) == 1);
    }

    const std::optional<DeviceListing> listing = rig.store.ListDevices(SortByMac, true);
    Check(listing.has_value() && listing->rows.size() == model.stored.size());
    Check(listing->counts.rows == static_cast<int>(model.stored.size()));
    for (const ap_info_stu& row : listing->rows) {
        Check(strnlen(row.mac, sizeof row.mac) < sizeof row.mac);
        const auto found = model.stored.find(row.mac);
        Check(found != model.stored.end());
        Check(row.para_status == found->second[0] && row.logo_status == found->second[1] &&
              row.antitheft_status == found->second[2]);
        Check(strnlen(row.ssid2, sizeof row.ssid2) < sizeof row.ssid2);
        Check(strnlen(row.wpakey5, sizeof row.wpakey5) < sizeof row.wpakey5);
    }

    Check(CountRecords(rig.logFolder, "Success.txt") == model.successLines);
    Check(CountRecords(rig.logFolder, "Fail.txt") == model.failLines);
    return 0;
}
