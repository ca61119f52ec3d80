// lumicord-cli sheet and configs as a process, on the program directory the build lays out.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "OwnTool.h"
#include "ShellRun.h"
#include "TempFolder.h"
#include "content/XlsBook.h"
#include "content/XmlConfig.h"

using namespace lumicord;

namespace {

// Each run holds a single-instance lock of its own, so tests running side by side do not
// refuse each other; neither command relies on what the store holds.
ShellRun RunTool(const std::string& args) {
    return RunShell(lumicord::testing::OwnToolCommand() + " " + args);
}

std::string Source(const char* name) {
    return std::string(LUMICORD_CONTENT_DATA) + "/" + name;
}

std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

const std::string kMacs = "02:00:00:00:00:01 02:00:00:00:00:02";

} // namespace

// The user sorts the sheet and edits one device's LOID: each device's file carries its own row.
TEST(CliContent, SheetThenConfigsFollowTheRowsByMac) {
    TempFolder folder;
    const std::string sheet = folder.Path() + "devices.xls";
    ShellRun run =
        RunTool("sheet --config " + Source("one-radio.xml") + " --out " + sheet + " " + kMacs);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("wrote " + sheet), std::string::npos);

    XlsBook book;
    ASSERT_TRUE(book.Load(sheet));
    XlsSheet& cells = *book.GetSheet(0);
    ASSERT_EQ(cells.ReadStr(0, 2), u"loid"); // mac, WanName1, loid, ...
    cells.WriteStr(1, 0, u"02:00:00:00:00:02");
    cells.WriteStr(2, 0, u"02:00:00:00:00:01");
    cells.WriteStr(1, 2, u"loid-of-2");
    ASSERT_TRUE(book.Save(sheet));

    std::filesystem::create_directories(folder.Path() + "out");
    run = RunTool("configs --config " + Source("one-radio.xml") + " --sheet " + sheet + " --out " +
                  folder.Path() + "out " + kMacs);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string first = Read(folder.Path() + "out/020000000001.xml");
    const std::string second = Read(folder.Path() + "out/020000000002.xml");
    EXPECT_NE(second.find("<Value Name=\"LOID\" Value=\"loid-of-2\"/>\r\n"), std::string::npos);
    // The source has no LOID_OLD lines: an untouched cell writes back the LOID it had.
    EXPECT_NE(first.find("<Value Name=\"LOID\" Value=\"loid-1\"/>\r\n"), std::string::npos);
    EXPECT_NE(first.find("<Value Name=\"LOID_PASSWD\" Value=\"lpw-1\"/>\r\n"), std::string::npos);
    EXPECT_NE(run.output.find(folder.Path() + "out/020000000002.xml"), std::string::npos);
    // No wireless columns: the SSID lines are the source's.
    EXPECT_NE(first.find("<Value Name=\"ssid\" Value=\"Shop\"/>"), std::string::npos);

    // A device the sheet has no row for: nothing is written for any device.
    std::filesystem::create_directories(folder.Path() + "more");
    run = RunTool("configs --config " + Source("one-radio.xml") + " --sheet " + sheet + " --out " +
                  folder.Path() + "more " + kMacs + " 02:00:00:00:00:03");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "The spreadsheet has no row for device 02:00:00:00:00:03!\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path() + "more"));
}

TEST(CliContent, InvalidFieldWritesNothingAndNoSheetGivesCopies) {
    TempFolder folder;
    const std::string sheet = folder.Path() + "devices.xls";
    ASSERT_EQ(
        RunTool("sheet --config " + Source("two-radios.json") + " --out " + sheet + " " + kMacs)
            .status,
        0);
    XlsBook book;
    ASSERT_TRUE(book.Load(sheet));
    ASSERT_EQ(book.GetSheet(0)->ReadStr(0, 2), u"vid1");
    book.GetSheet(0)->WriteStr(2, 2, u"5000");
    ASSERT_TRUE(book.Save(sheet));

    std::filesystem::create_directories(folder.Path() + "out");
    ShellRun run = RunTool("configs --config " + Source("two-radios.json") + " --sheet " + sheet +
                           " --out " + folder.Path() + "out " + kMacs);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "The MAC:02:00:00:00:00:02 vid1 value:5000 is invalid. Please check "
                          "that the following rules are met:VLAN ID must be an integer ranging "
                          "from 1 to 4094!\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path() + "out"));

    run = RunTool("configs --config " + Source("two-radios.json") + " --out " + folder.Path() +
                  "out " + kMacs);
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"out/020000000001.json", "out/020000000002.json"})
        EXPECT_EQ(Read(folder.Path() + name), Read(Source("two-radios.json")));
}

// The README's examples of the two kinds of configuration: a sheet is made from each, one
// device's row edited, and each device's file carries its own row's values.
TEST(CliContent, ReadmeExamplesGoThroughSheetAndConfigs) {
    const struct {
        const char* name;
        const char* extension;
        const char* editedLoid; // how the edited LOID reads in the device's file
        const char* sourceSsid; // a setting with no column keeps the example's value
    } examples[] = {
        {"settings.xml", ".xml", "<Value Name=\"LOID\" Value=\"loid-of-2\"/>",
         "<Value Name=\"ssid\" Value=\"Shop-5G\"/>"},
        {"settings.json", ".json", "\"aucLoidName\" : \"loid-of-2\"", "\"Shop-5G\""},
    };
    for (const auto& example : examples) {
        SCOPED_TRACE(example.name);
        TempFolder folder;
        const std::string config = std::string(LUMICORD_EXAMPLES) + "/" + example.name;
        const std::string sheet = folder.Path() + "devices.xls";
        ShellRun run = RunTool("sheet --config " + config + " --out " + sheet + " " + kMacs);
        ASSERT_EQ(run.status, 0) << run.output;

        XlsBook book;
        ASSERT_TRUE(book.Load(sheet));
        XlsSheet& cells = *book.GetSheet(0);
        std::uint32_t loid = 0;
        while (loid < 64 && cells.ReadStr(0, loid) != u"loid")
            ++loid;
        ASSERT_LT(loid, 64u);
        EXPECT_EQ(cells.ReadStr(1, loid), u"shop-loid");
        ASSERT_EQ(cells.ReadStr(2, 0), u"02:00:00:00:00:02");
        cells.WriteStr(2, loid, u"loid-of-2");
        ASSERT_TRUE(book.Save(sheet));

        const std::string out = folder.Path() + "out/";
        std::filesystem::create_directories(out);
        run = RunTool("configs --config " + config + " --sheet " + sheet + " --out " + out + " " +
                      kMacs);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string first = Read(out + "020000000001" + example.extension);
        const std::string second = Read(out + "020000000002" + example.extension);
        EXPECT_NE(second.find(example.editedLoid), std::string::npos) << second;
        EXPECT_EQ(first.find("loid-of-2"), std::string::npos);
        EXPECT_NE(first.find("shop-loid"), std::string::npos);
        EXPECT_NE(second.find(example.sourceSsid), std::string::npos);
    }
}

// A store that cannot be opened ends the tool before any command, with the store's own text.
TEST(CliProcess, AStoreThatCannotOpenEndsTheRun) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string tool = folder.Path() + "lumicord-cli";
    std::filesystem::copy_file(LUMICORD_CLI_PATH, tool);
    // A folder with something in it where the store's file belongs: it can be neither
    // deleted nor opened.
    folder.Write("data.mdb/keep", "x");
    const ShellRun run = RunShell("XDG_RUNTIME_DIR=" + folder.Path() + " '" + tool + "' adapters");
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.output, "Failed to open database, unable to get data.\n");
}

// A sheet made for twelve devices serves any of them: each selected device's row is found by
// its MAC wherever it stands, and a refused field in a row of a device not selected is never
// checked.
TEST(CliContent, SheetForTwelveDevicesServesAnySelection) {
    TempFolder folder;
    const std::string sheet = folder.Path() + "devices.xls";
    std::string macs;
    for (int i = 1; i <= 12; ++i) {
        char mac[18];
        std::snprintf(mac, sizeof mac, "02:00:00:00:00:%02X", i);
        macs += std::string(" ") + mac;
    }
    ASSERT_EQ(
        RunTool("sheet --config " + Source("two-radios.json") + " --out " + sheet + macs).status,
        0);
    XlsBook book;
    ASSERT_TRUE(book.Load(sheet));
    XlsSheet& cells = *book.GetSheet(0);
    std::uint32_t loid = 0;
    while (loid < 64 && cells.ReadStr(0, loid) != u"loid")
        ++loid;
    ASSERT_EQ(cells.ReadStr(0, 2), u"vid1");
    ASSERT_EQ(cells.ReadStr(3, 0), u"02:00:00:00:00:03");
    cells.WriteStr(3, loid, u"loid-of-3");
    cells.WriteStr(5, 2, u"5000"); // device 5's VLAN id is refused
    ASSERT_TRUE(book.Save(sheet));

    const struct {
        const char* macs;
        int status;
        const char* output;
    } cases[] = {
        {"02:00:00:00:00:03", 0, ""},
        {"02:00:00:00:00:0c 02:00:00:00:00:03", 0, ""},
        {"02:00:00:00:00:03 02:00:00:00:00:05", 1,
         "The MAC:02:00:00:00:00:05 vid1 value:5000 is invalid. Please check that the following "
         "rules are met:VLAN ID must be an integer ranging from 1 to 4094!\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.macs);
        const std::string out = folder.Path() + "out-" + std::to_string(c.status) + "/";
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        const ShellRun run = RunTool("configs --config " + Source("two-radios.json") + " --sheet " +
                                     sheet + " --out " + out + " " + c.macs);
        EXPECT_EQ(run.status, c.status) << run.output;
        if (c.status != 0) {
            EXPECT_EQ(run.output, c.output);
            EXPECT_TRUE(std::filesystem::is_empty(out));
            continue;
        }
        EXPECT_NE(Read(out + "020000000003.json").find("\"loid-of-3\""), std::string::npos);
    }
}
