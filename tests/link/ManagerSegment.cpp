/*
 * Helpers and the fixture behind the manager tests on the veth segment. SetUp makes a temporary
 * folder named after the segment's namespace, opens a store and a result log there, builds the
 * manager on both and points it at the program's end of the segment. TearDown stops transfers
 * before it frees the manager, then the store and log it was built on, then removes the folder.
 * Tests then start the simulator, discover devices and check the store's rows, the written files
 * and the log with the free helpers.
 */
#include "ManagerSegment.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <thread>

#include "link/LinkEndpoint.h"
#include "link/LinkFrame.h"
#include "platform/TextConversion.h"

namespace lumicord::testing {

void ChooseAppAdapter(AcTransmitManage& manager) {
    std::vector<local_adapter_stu> adapters;
    manager.RefreshAdapters(adapters);
    for (const local_adapter_stu& adapter : adapters)
        if (std::strcmp(adapter.adapter_name, CVethSegment::AppInterface()) == 0)
            manager.ChooseAdapter(adapter);
}

void SendDiscoveryReplies(const std::vector<MacAddress>& sources) {
    auto wire = CLinkEndpoint::Open(CVethSegment::DeviceInterface(), 1, EndpointUse::TransferPath);
    ASSERT_TRUE(wire);
    for (const MacAddress& source : sources) {
        // Addressed to the program's end and sent from `source`, so each reply looks like a
        // separate device.
        LinkFrame reply = BuildFrameTemplate(CVethSegment::AppMac(), source);
        reply.msg_type.set(MsgDiscover);
        reply.op_code.set(OpReply);
        EncodeDevInfo(reply, {"forged", "forged-5G", "k2", "k5"});
        // ASSERT only leaves this function, so replies after a failed send are not attempted.
        ASSERT_TRUE(wire->Send(reply));
    }
}

void ManagerSegment::SetUp() {
    VethTest::SetUp();
    // Without a segment there is nothing to build, and TearDown's checks for null and an empty
    // path cover this.
    if (!m_segment)
        return;
    m_dir = std::filesystem::temp_directory_path() / ("mgr-" + m_segment->Namespace());
    std::filesystem::create_directories(OutDir());
    m_store = std::make_unique<CSqlManagement>((m_dir / "data.mdb").string());
    ASSERT_FALSE(m_store->Open());
    m_log = std::make_unique<CResultLog>(LogDir().string() + "/");
    m_manager = std::make_unique<AcTransmitManage>(*m_store, *m_log);
    ChooseAppAdapter(*m_manager);
    ASSERT_STREQ(m_manager->CaptureDeviceName(), CVethSegment::AppInterface());
    ASSERT_EQ(m_manager->AdapterMac(), CVethSegment::AppMac());
}

void ManagerSegment::TearDown() {
    // The application's order: transfers, then the manager's threads, then the store.
    if (m_manager) {
        EXPECT_TRUE(m_manager->StopTransfers(std::chrono::seconds(5)));
    }
    // The manager was constructed from references to the store and log, so it goes first.
    m_manager.reset();
    m_store.reset();
    m_log.reset();
    VethTest::TearDown();
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing during teardown.
    if (!m_dir.empty())
        std::filesystem::remove_all(m_dir, error);
}

void ManagerSegment::StartSimulator(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--out", OutDir().string()};
    all.insert(all.end(), args.begin(), args.end());
    ASSERT_GT(StartDevsim(all, (m_dir / "devsim.txt").string()), 0);
}

bool ManagerSegment::DiscoverAll(int count, std::chrono::milliseconds timeout) {
    // Clearing the manager's devices and the store first means only rows from this round are
    // counted.
    if (!m_manager->Init())
        return false;
    m_manager->ClearDevices();
    m_store->DeleteAll();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        m_manager->BroadcastDiscovery();
        // Broadcasting again after each 300 ms wait covers a simulator that is not listening yet;
        // the last wait can run up to 300 ms past the deadline. More rows than `count` return
        // false.
        if (WaitFor([&] { return RowCount() >= count; }, std::chrono::milliseconds(300)))
            return RowCount() == count;
    }
    return false;
}

int ManagerSegment::RowCount() {
    return m_store->CountDevices().rows;
}

bool ManagerSegment::Row(const std::string& mac, ap_info_stu& row) {
    const std::optional<ap_info_stu> found = m_store->FindDevice(mac);
    if (!found)
        return false;
    row = *found;
    return true;
}

void ManagerSegment::AddRow(const std::string& mac) {
    ap_discover_stu device{};
    // Copying at most size-1 bytes into a value-initialised field always leaves a NUL, cutting a
    // longer text.
    std::strncpy(device.mac, mac.c_str(), sizeof device.mac - 1);
    std::strncpy(device.found_time, "2026-01-01 00:00:00", sizeof device.found_time - 1);
    m_store->AddDevice(device);
}

MacAddress ManagerSegment::DeviceMacOf(int number) {
    // Only the low 16 bits of `number` are used: 1 gives 02:00:00:00:00:01 and 300 gives …:01:2c.
    return {0x02,
            0x00,
            0x00,
            0x00,
            static_cast<std::uint8_t>(number >> 8),
            static_cast<std::uint8_t>(number & 0xFF)};
}

std::string ManagerSegment::DeviceMacText(int number) {
    return MacText(DeviceMacOf(number));
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // `done` is checked before the deadline, so it runs at least once even with a zero timeout.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string PatternBytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    // The same size and seed always give the same bytes; each byte is bits 16 to 23 of a linear
    // congruential state.
    unsigned x = seed * 2654435761u + 1;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return bytes;
}

} // namespace lumicord::testing
