// What a start does with the store file a killed run left: a readable store of ours (or an
// empty file) is replaced, any other file is moved aside under a new name with its bytes kept;
// either way the new store works. (A folder in its place is left alone and the store does not
// open: CliProcess.AStoreThatCannotOpenEndsTheRun.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "StoreDevices.h"
#include "TempFolder.h"
#include "records/CSqlManagement.h"

using namespace lumicord;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The file of a store with `rows` devices, copied while the store is open, as a run killed at
// that moment leaves it.
std::string StoreOfAKilledRun(int rows) {
    TempFolder folder;
    CSqlManagement store(folder.File("data.mdb"));
    EXPECT_FALSE(store.Open());
    for (int i = 0; i < rows; ++i) {
        char mac[32];
        std::snprintf(mac, sizeof mac, "02:00:00:00:%02X:%02X", i / 256, i % 256);
        store.AddDevice(MakeDevice(mac, "ssid-" + std::to_string(i)));
    }
    return ReadAll(folder.File("data.mdb"));
}

struct Leftover {
    const char* what;
    std::function<void(const std::string& path)> make;
    bool keptAside;
};

} // namespace

TEST(StoreLeftover, AReadableStoreIsReplacedAnythingElseIsKeptAsideAndTheNewStoreWorks) {
    const std::string killed = StoreOfAKilledRun(300);
    ASSERT_GT(killed.size(), 4u * 4096u);
    std::string torn = killed;
    torn.replace(2 * 4096, 4096, std::string(4096, '\xFF'));
    const Leftover cases[] = {
        {"store of a killed run", [&](const std::string& p) { WriteAll(p, killed); }, false},
        {"store with a journal beside it",
         [&](const std::string& p) {
             WriteAll(p, killed);
             WriteAll(p + "-journal", std::string(1024, 'j'));
         },
         false},
        {"empty file", [](const std::string& p) { WriteAll(p, ""); }, false},
        {"torn store", [&](const std::string& p) { WriteAll(p, torn); }, true},
        {"store cut short", [&](const std::string& p) { WriteAll(p, killed.substr(0, 6000)); },
         true},
        {"not a database", [](const std::string& p) { WriteAll(p, "my notes\n"); }, true},
    };
    for (const Leftover& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder.File("data.mdb");
        c.make(path);
        const std::string before = ReadAll(path);
        {
            CSqlManagement store(path);
            ASSERT_FALSE(store.Open());
            EXPECT_TRUE(AllRows(store).empty());
            EXPECT_TRUE(store.AddDevice(MakeDevice("02:00:00:00:00:01")));
            EXPECT_EQ(AllRows(store).size(), 1u);
            EXPECT_FALSE(fs::exists(path + "-journal"));
            if (!c.keptAside) {
                EXPECT_EQ(store.SetAsidePath(), "");
            } else {
                const std::string aside = store.SetAsidePath();
                EXPECT_EQ(aside.rfind(path + ".unreadable-", 0), 0u) << aside;
                ASSERT_TRUE(fs::exists(aside));
                EXPECT_EQ(ReadAll(aside), before);
            }
        }
        EXPECT_FALSE(fs::exists(path));
        std::size_t left = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
            EXPECT_NE(entry.path().filename(), "data.mdb-journal");
            ++left;
        }
        EXPECT_EQ(left, c.keptAside ? 1u : 0u);
    }
}

// A second file set aside in the same second gets a name of its own.
TEST(StoreLeftover, NamesNeverReplaceAnEarlierFileSetAside) {
    TempFolder folder;
    const std::string path = folder.File("data.mdb");
    WriteAll(path, "first");
    CSqlManagement store(path);
    ASSERT_FALSE(store.Open());
    const std::string first = store.SetAsidePath();
    WriteAll(path, "second");
    ASSERT_FALSE(store.Open());
    const std::string second = store.SetAsidePath();
    ASSERT_NE(first, second);
    EXPECT_EQ(ReadAll(first), "first");
    EXPECT_EQ(ReadAll(second), "second");
}
