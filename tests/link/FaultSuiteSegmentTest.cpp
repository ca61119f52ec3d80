// The fault suite: a batch of each kind (configuration; logo and configuration; anti-theft)
// through the batch start, the discovery manager, the transfer path, the store and the result
// log, against lumicord-devsim's faults of a bad segment and a hostile neighbour. For every
// device, what reached the program's end of the wire decides what the store must end with: the
// last outcome frame that arrived, else "Transmit finish" when the last frame was
// acknowledged, else "Transmit fail", which must take the resend time, never less. Every
// outcome frame that arrived gives one log line and one store write; every batch ends in
// bounded time; a transfer the device reports applied arrived whole. The table of what
// happened is printed at the end.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ManagerSegment.h"
#include "VethTest.h"
#include "WireRecorder.h"
#include "link/AcTransmitManage.h"
#include "link/BatchTarget.h"
#include "link/LinkEndpoint.h"
#include "link/TransmitJob.h"
#include "records/BatchProgress.h"
#include "records/CSqlManagement.h"
#include "records/OperateStatus.h"
#include "records/ResultLog.h"

using namespace lumicord;
using namespace lumicord::testing;
using namespace std::chrono_literals;

namespace {

constexpr int kDevices = 4;                // in every batch
constexpr int kNeighbour = 5;              // on the segment in the hostile mode, never selected
constexpr std::size_t kConfigBytes = 2500; // 3 chunks
constexpr std::size_t kLogoBytes = 1500;   // 2 chunks
const char* const kCommand = R"({"Lockcode":"2468","Enable":1})";

// A transfer's conversation: its frames, the store column it ends in, and its outcome codes.
struct Conversation {
    const char* name;
    std::uint16_t msgType, chunkOp;
    std::uint16_t okOp, failOp;
    int okCode, failCode;
    const char* logType; // the result log's type text
    const char* outName; // the simulator's file ending
};

const Conversation kPara = {"config",       MsgConfigFile, OpConfigChunk, OpConfigOk, OpConfigFail,
                            OperateSuccess, OperateFail,   "PARA_DATA",   "config"};
const Conversation kLogo = {"logo",         MsgLogo,     OpLogoChunk, OpLogoOk, OpLogoFail,
                            OperateSuccess, OperateFail, "LOG_DATA",  "logo"};
const Conversation kAntiTheft = {"anti-theft",     MsgAntiTheft,       OpAntiTheftCommand,
                                 OpAntiTheftOk,    OpLockcodeMismatch, OperateSuccess,
                                 LockcodeMismatch, "JSON_CMD_DATA",    "antitheft"};

struct BatchKind {
    const char* name;
    std::int32_t job;
    std::vector<const Conversation*> conversations;
};

const BatchKind kKinds[] = {
    {"configuration", JobConfigFile, {&kPara}},
    {"logo + configuration", JobLogoAndConfig, {&kLogo, &kPara}},
    {"anti-theft", JobAntiTheft, {&kAntiTheft}},
};

struct Mode {
    const char* name;
    std::vector<std::string> faults; // lumicord-devsim arguments
    bool hostile = false;            // forged discovery replies and a neighbour's outcomes
};

const Mode kModes[] = {
    {"clean", {}},
    {"loss=0.2", {"--fault", "loss=0.2"}},
    {"loss=0.6@1-2", {"--fault", "loss=0.6@1-2"}}, // past what the resends carry
    {"dup=0.5", {"--fault", "dup=0.5"}},
    {"reorder=0.5", {"--fault", "reorder=0.5"}},
    {"delay=0-1200", {"--fault", "delay=0-1200"}},
    {"early-outcome", {"--fault", "early-outcome"}},
    {"reboot=2@2, reboot=1@3", {"--fault", "reboot=2@2", "--fault", "reboot=1@3"}},
    {"garbage=0.5", {"--fault", "garbage=0.5"}},
    {"all of them at 0.1-0.2",
     {"--fault", "loss=0.1", "--fault", "dup=0.2", "--fault", "reorder=0.2", "--fault",
      "delay=0-300", "--fault", "garbage=0.2", "--fault", "early-outcome@1"}},
    {"hostile neighbour", {}, true},
};

// A transfer that fails takes 5 s without an acknowledgement of its frame; the store is read
// every 50 ms.
constexpr auto kFailNoSooner = 4800ms;
constexpr auto kFailNoLater = 8000ms;
constexpr auto kBatchBound = 60s;
constexpr auto kOutcomeWait = 3s; // after the last transfer, as the command-line tool waits

std::int64_t EpochUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int ColumnOf(const ap_info_stu& row, const Conversation& c) {
    return &c == &kPara ? row.para_status : &c == &kLogo ? row.logo_status : row.antitheft_status;
}

std::string StatusName(int code) {
    const char16_t* text = OperateStatusEnglish(code);
    std::string name;
    for (; text != nullptr && *text != 0; ++text)
        name += static_cast<char>(*text);
    return name;
}

// What reached the program's end for one device and one conversation.
struct WireView {
    int outcomes = 0;
    int lastOutcomeCode = -1;
    bool lastAcknowledged = false;
    std::int64_t lastFrameFirstSentUs = 0; // the frame the program sent last, first copy
    int expected = TransmitFail;
};

WireView ViewOf(const std::vector<WireFrame>& wire, const MacAddress& device, const Conversation& c,
                std::uint16_t lastSeq) {
    WireView view;
    int sentSeq = -1;
    bool lastSent = false;
    for (const WireFrame& w : wire) {
        const LinkFrame& f = w.frame;
        if (f.msg_type.get() != c.msgType)
            continue;
        if (w.fromProgram) {
            if (std::memcmp(f.dst_mac, device.data(), 6) != 0 || f.op_code.get() != c.chunkOp)
                continue;
            if (f.seq_no.get() != sentSeq) {
                sentSeq = f.seq_no.get();
                view.lastFrameFirstSentUs = w.stampUs;
            }
            lastSent = lastSent || sentSeq == lastSeq;
            continue;
        }
        if (std::memcmp(f.src_mac, device.data(), 6) != 0)
            continue;
        const std::uint16_t op = f.op_code.get();
        if (op == OpReply && lastSent && f.seq_no.get() == lastSeq)
            view.lastAcknowledged = true;
        if (op == c.okOp || op == c.failOp) {
            ++view.outcomes;
            view.lastOutcomeCode = op == c.okOp ? c.okCode : c.failCode;
        }
    }
    view.expected = view.outcomes > 0       ? view.lastOutcomeCode
                    : view.lastAcknowledged ? TransmitFinish
                                            : TransmitFail;
    return view;
}

// Lines of the result log, in every day folder, for `mac` and `type`.
int LogLines(const std::filesystem::path& logDir, const std::string& mac, const char* type) {
    int lines = 0;
    std::error_code error;
    for (const auto& day : std::filesystem::directory_iterator(logDir, error))
        for (const char* file : {"Success.txt", "Fail.txt"})
            lines += CountOccurrences(ReadWholeFile(day.path() / file), mac + "\t" + type + "\t");
    return lines;
}

// Counts the store's writes of outcome codes into each status column, by triggers the test
// adds to the store's own database.
class CStoreWrites {
public:
    explicit CStoreWrites(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        sqlite3_busy_timeout(m_db, 5000);
        std::string sql = "CREATE TABLE outcome_writes(mac TEXT, col TEXT, code INT);";
        for (const char* col : {"ap_para_status", "ap_logo_status", "ap_antitheft_status"})
            sql += std::string("CREATE TRIGGER w_") + col + " AFTER UPDATE OF " + col +
                   " ON ap_info WHEN new." + col + " IN (2, 3, 7) BEGIN INSERT INTO " +
                   "outcome_writes VALUES(trim(new.mac), '" + col + "', new." + col + "); END;";
        m_ready = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~CStoreWrites() { sqlite3_close(m_db); }
    bool Ready() const { return m_ready; }

    int Count(const std::string& mac, const Conversation& c) {
        const char* col = &c == &kPara   ? "ap_para_status"
                          : &c == &kLogo ? "ap_logo_status"
                                         : "ap_antitheft_status";
        sqlite3_stmt* statement = nullptr;
        int count = -1;
        if (sqlite3_prepare_v2(m_db, "SELECT count(*) FROM outcome_writes WHERE mac=? AND col=?",
                               -1, &statement, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, mac.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 2, col, -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW)
                count = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
        return count;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_ready = false;
};

struct RunSummary {
    std::string mode, kind, statuses;
    int logLines = 0, outcomeFrames = 0;
    double seconds = 0;
    std::uint64_t seed = 0;
};

// "4 Operate success" or "3 Operate success, 1 Transmit fail", per column.
std::string Tally(const std::vector<int>& codes) {
    std::map<int, int> counts;
    for (int code : codes)
        ++counts[code];
    std::string text;
    for (const auto& [code, count] : counts)
        text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + StatusName(code);
    return text;
}

} // namespace

class FaultSuite : public VethTest {
protected:
    // One batch of `kind` under `mode`, on a fresh simulator, store, log and manager.
    void RunBatch(const Mode& mode, const BatchKind& kind, std::uint64_t seed, RunSummary& summary);

    bool Discover(int count, bool forge);
    void ForgeDiscoveryReplies();
    void ForgeNeighbourOutcomes(const BatchKind& kind);

    std::filesystem::path m_dir;
    std::unique_ptr<CSqlManagement> m_store;
    std::unique_ptr<CResultLog> m_log;
    std::unique_ptr<AcTransmitManage> m_manager;
};

bool FaultSuite::Discover(int count, bool forge) {
    if (!m_manager->Init())
        return false;
    m_manager->ClearDevices();
    m_store->DeleteAll();
    if (forge)
        ForgeDiscoveryReplies();
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        m_manager->BroadcastDiscovery();
        if (WaitFor([&] { return m_store->CountDevices().rows >= count; }, 300ms))
            return m_store->CountDevices().rows == count;
    }
    return false;
}

// Replies from addresses no device has: broadcast, multicast, all zeros, the adapter's own.
void FaultSuite::ForgeDiscoveryReplies() {
    SendDiscoveryReplies({{0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
                          {0x01, 0x00, 0x5e, 0x00, 0x00, 0x01},
                          {0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                          CVethSegment::AppMac()});
}

// The neighbour, which is not in the batch, reports failures of every conversation the batch
// has, while the batch runs.
void FaultSuite::ForgeNeighbourOutcomes(const BatchKind& kind) {
    auto wire = CLinkEndpoint::Open(CVethSegment::DeviceInterface(), 1, EndpointUse::TransferPath);
    ASSERT_TRUE(wire);
    for (const Conversation* c : kind.conversations) {
        LinkFrame outcome =
            BuildFrameTemplate(CVethSegment::AppMac(), ManagerSegment::DeviceMacOf(kNeighbour));
        outcome.msg_type.set(c->msgType);
        outcome.op_code.set(c->failOp);
        ASSERT_TRUE(wire->Send(outcome));
    }
}

void FaultSuite::RunBatch(const Mode& mode, const BatchKind& kind, std::uint64_t seed,
                          RunSummary& summary) {
    SCOPED_TRACE(std::string(mode.name) + " x " + kind.name + ", seed " + std::to_string(seed));
    std::error_code error;
    std::filesystem::remove_all(m_dir, error);
    std::filesystem::create_directories(m_dir / "out");
    m_store = std::make_unique<CSqlManagement>((m_dir / "data.mdb").string());
    ASSERT_FALSE(m_store->Open());
    CStoreWrites writes((m_dir / "data.mdb").string());
    ASSERT_TRUE(writes.Ready());
    m_log = std::make_unique<CResultLog>((m_dir / "Log").string() + "/");
    m_manager = std::make_unique<AcTransmitManage>(*m_store, *m_log);
    ChooseAppAdapter(*m_manager);
    ASSERT_EQ(m_manager->AdapterMac(), CVethSegment::AppMac());

    const int onSegment = mode.hostile ? kNeighbour : kDevices;
    std::vector<std::string> args = {"-n",     std::to_string(onSegment),
                                     "--out",  (m_dir / "out").string(),
                                     "--seed", std::to_string(seed)};
    args.insert(args.end(), mode.faults.begin(), mode.faults.end());
    const pid_t simulator = StartDevsim(args, (m_dir / "devsim.txt").string());
    ASSERT_GT(simulator, 0);
    ASSERT_TRUE(Discover(onSegment, mode.hostile)) << "rows: " << m_store->CountDevices().rows;

    const std::string configBytes = PatternBytes(kConfigBytes, 1);
    const std::string logoBytes = PatternBytes(kLogoBytes, 2);
    WriteWholeFile(m_dir / "config.xml", configBytes);
    WriteWholeFile(m_dir / "logo.jpg", logoBytes);
    TransmitJob content = MakeTransmitJob({}, {}, kind.job);
    SetJobText(content.config_path, sizeof content.config_path, (m_dir / "config.xml").string());
    SetJobText(content.logo_path, sizeof content.logo_path, (m_dir / "logo.jpg").string());
    SetJobText(content.command_text, sizeof content.command_text, kCommand);
    std::vector<std::string> selected;
    for (int n = 1; n <= kDevices; ++n)
        selected.push_back(ManagerSegment::DeviceMacText(n));

    // The batch as the pages and the command-line tool run it, followed until every transfer
    // has ended and every selected device is final, or the outcomes had their time.
    CWireRecorder recorder;
    ASSERT_TRUE(recorder.Ready());
    CLinkBatchTarget target(*m_store, *m_manager);
    CBatchProgress progress(*m_store, selected);
    const auto start = std::chrono::steady_clock::now();
    const BatchStartResult started = StartBatch(target, selected, content);
    ASSERT_EQ(started.started, kDevices);
    if (mode.hostile)
        ForgeNeighbourOutcomes(kind);
    std::map<std::pair<std::string, const Conversation*>, std::int64_t> failSeenUs;
    auto idleSince = std::chrono::steady_clock::time_point::max();
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        ASSERT_LT(now - start, kBatchBound) << "the batch did not end";
        const std::optional<DeviceListing> listing = m_store->ListDevices(SortByMac, true);
        ASSERT_TRUE(listing);
        const auto rows = RowsByMac(listing->rows);
        for (const std::string& mac : selected)
            for (const Conversation* c : kind.conversations)
                if (rows.count(mac) != 0 && ColumnOf(*rows.at(mac), *c) == TransmitFail)
                    failSeenUs.emplace(std::make_pair(mac, c), EpochUs());
        progress.PollResults();
        if (m_manager->RunningTransfers() > 0) {
            idleSince = std::chrono::steady_clock::time_point::max();
        } else {
            idleSince = std::min(idleSince, now);
            if (progress.AllSelectedFinal() || now - idleSince >= kOutcomeWait)
                break;
        }
        std::this_thread::sleep_for(50ms);
    }
    summary.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The simulator stops first, so that nothing reaches the program after the recording.
    m_segment->Stop(simulator);
    std::this_thread::sleep_for(100ms); // frames already on the pair reach both ends
    const std::vector<WireFrame> wire = recorder.Stop();

    // Nothing the program sent went anywhere but to the batch's devices.
    for (const WireFrame& w : wire)
        if (w.fromProgram && w.frame.msg_type.get() != MsgDiscover) {
            const std::string to = MacText(w.frame.dst_mac);
            EXPECT_NE(std::find(selected.begin(), selected.end(), to), selected.end()) << to;
        }

    std::vector<int> devices;
    for (int n = 1; n <= onSegment; ++n)
        devices.push_back(n);
    std::map<const Conversation*, std::vector<int>> finals;
    for (int n : devices) {
        const std::string mac = ManagerSegment::DeviceMacText(n);
        const bool inBatch = n <= kDevices;
        for (const Conversation* c : kind.conversations) {
            SCOPED_TRACE(mac + " " + c->name);
            const std::uint16_t lastSeq = c == &kAntiTheft ? 1
                                          : c == &kLogo    ? (kLogoBytes + 1023) / 1024
                                                           : (kConfigBytes + 1023) / 1024;
            const WireView view = ViewOf(wire, ManagerSegment::DeviceMacOf(n), *c, lastSeq);
            summary.outcomeFrames += view.outcomes;
            // One log line and one store write per outcome frame that arrived; the capture
            // thread may still be on its last ones.
            EXPECT_TRUE(WaitFor(
                [&] {
                    return LogLines(m_dir / "Log", mac, c->logType) == view.outcomes &&
                           writes.Count(mac, *c) == view.outcomes;
                },
                5s))
                << "log lines " << LogLines(m_dir / "Log", mac, c->logType) << ", store writes "
                << writes.Count(mac, *c) << ", outcome frames " << view.outcomes;
            summary.logLines += LogLines(m_dir / "Log", mac, c->logType);
            const std::optional<ap_info_stu> row = m_store->FindDevice(mac);
            ASSERT_TRUE(row);
            if (!inBatch) { // the neighbour's own reports are stored for it, and nothing else
                EXPECT_EQ(ColumnOf(*row, *c),
                          view.outcomes > 0 ? view.lastOutcomeCode : int{WaitOperate});
                continue;
            }
            const int status = ColumnOf(*row, *c);
            EXPECT_EQ(StatusName(status), StatusName(view.expected));
            finals[c].push_back(status);
            if (status == TransmitFail) {
                const auto seen = failSeenUs.find({mac, c});
                ASSERT_NE(seen, failSeenUs.end());
                const auto took =
                    std::chrono::microseconds(seen->second - view.lastFrameFirstSentUs);
                EXPECT_GE(took, kFailNoSooner);
                EXPECT_LE(took, kFailNoLater);
            }
            if (status == OperateSuccess) {
                std::string name = mac;
                std::replace(name.begin(), name.end(), ':', '-');
                const std::string expected = c == &kPara   ? configBytes
                                             : c == &kLogo ? logoBytes
                                                           : std::string(kCommand);
                EXPECT_EQ(ReadWholeFile(m_dir / "out" / (name + "." + c->outName)), expected);
            }
        }
    }
    for (const Conversation* c : kind.conversations)
        summary.statuses += (summary.statuses.empty() ? "" : "; ") +
                            (kind.conversations.size() > 1 ? std::string(c->name) + ": " : "") +
                            Tally(finals[c]);

    EXPECT_TRUE(m_manager->StopTransfers(5s));
    m_manager.reset();
    m_store.reset();
    m_log.reset();
}

TEST_F(FaultSuite, EveryBatchKindUnderEveryFaultEndsWithWhatTheDevicesDid) {
    m_dir = std::filesystem::temp_directory_path() / ("faults-" + m_segment->Namespace());
    std::vector<RunSummary> table;
    std::uint64_t seed = 1900;
    for (const Mode& mode : kModes)
        for (const BatchKind& kind : kKinds) {
            RunSummary summary{mode.name, kind.name, "", 0, 0, 0, ++seed};
            RunBatch(mode, kind, seed, summary);
            if (HasFatalFailure())
                return;
            table.push_back(summary);
        }
    std::ostringstream text;
    text << "| mode | batch | final statuses (" << kDevices
         << " devices) | log lines / outcome frames | time (s) | seed |\n"
         << "|---|---|---|---|---|---|\n";
    for (const RunSummary& s : table) {
        char seconds[16];
        std::snprintf(seconds, sizeof seconds, "%.1f", s.seconds);
        text << "| " << s.mode << " | " << s.kind << " | " << s.statuses << " | " << s.logLines
             << " / " << s.outcomeFrames << " | " << seconds << " | " << s.seed << " |\n";
    }
    std::printf("%s", text.str().c_str());
    std::error_code error;
    std::filesystem::remove_all(m_dir, error);
}
