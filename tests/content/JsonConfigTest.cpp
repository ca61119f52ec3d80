/*
 * Tests reading a gateway JSON configuration into a summary, rewriting a copy of it from one sheet
 * row, and writing a per-device file. Fixtures come from the two-radios.json sample, either as is
 * or through Variant, which loads it, edits the parsed document and saves the result into a
 * temporary folder. Each failure case checks both the exact error text and that the file on disk
 * is unchanged or absent, so the rewrite has to finish validating before it writes anything.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ContentFiles.h"
#include "TempFolder.h"
#include "content/CJsonFile.h"
#include "content/JsonConfig.h"

using namespace lumicord;

namespace {

// A copy of the sample with `change` applied to its document.
template <typename Change>
std::string Variant(const TempFolder& folder, const std::string& name, Change change) {
    // The EXPECTs record a failure but do not stop the helper, so a bad load still returns a path
    // and the calling test fails on its own checks.
    CJsonFile file;
    EXPECT_TRUE(file.Load(ContentData("two-radios.json")));
    change(file.Root());
    const std::string path = folder.Path() + name;
    EXPECT_TRUE(file.Save(path));
    return path;
}

// Parses a file that was just written, so checks run on values rather than on the text layout.
Json::Value Loaded(const std::string& path) {
    CJsonFile file;
    EXPECT_TRUE(file.Load(path));
    return file.Root();
}

} // namespace

TEST(JsonSummary, ReadsEveryTable) {
    std::string error;
    config_value_stu s{};
    ASSERT_TRUE(ReadJsonSummary(error, s, ContentData("two-radios.json")));
    EXPECT_EQ(FieldText(s.loid), "loid-1");
    EXPECT_EQ(FieldText(s.loidPassword), "lpw-1");
    EXPECT_EQ(FieldText(s.ploamPassword), "ploam1");
    EXPECT_EQ(FieldText(s.loginPassword), "admin1");
    EXPECT_EQ(FieldText(s.ssid24g), "Lab-24");
    EXPECT_EQ(FieldText(s.wlanPsk24g), "two-key-01");
    EXPECT_EQ(FieldText(s.ssid5g), "Lab-5G");
    EXPECT_EQ(FieldText(s.wlanPsk5g), "five-key-01");
    // The 5G SSID and key come from entry 8 of the SSID table, the slot the rewrite test also
    // checks, so has5g is 1 only when the table reaches that far.
    EXPECT_EQ(s.has5g, 1);
    ASSERT_EQ(s.wanCount, 3);
    // Index 2 is the third WAN entry, which shows that every entry of the WAN table is read and
    // not just the first one.
    EXPECT_EQ(FieldText(s.wanName[2]), "3_VOIP_R_VID_300");
    EXPECT_EQ(FieldText(s.vid[0]), "100");
    EXPECT_EQ(FieldText(s.vid[1]), ""); // no ulVlanIdMark member
    EXPECT_EQ(FieldText(s.channelMode[0]), "2");
    EXPECT_EQ(FieldText(s.channelMode[1]), ""); // addressing type 1
    EXPECT_EQ(FieldText(s.pppUser[2]), "voip");
    EXPECT_EQ(FieldText(s.pppPassword[2]), "voip-pw");
}

TEST(JsonSummary, MissingWanTableFourSsidsAndBadFiles) {
    TempFolder folder;
    std::string error;
    config_value_stu s{};
    const std::string noWan = Variant(folder, "nowan.json", [](Json::Value& root) {
        root.removeMember("WAN_CONNECTION_ATTR_TAB");
    });
    // A missing WAN table is not an error: the summary succeeds and simply reports no connections.
    ASSERT_TRUE(ReadJsonSummary(error, s, noWan));
    EXPECT_EQ(s.wanCount, 0);
    // Resizing the SSID table to 4 leaves no entry 8, so no 5G radio is reported and its SSID
    // stays empty.
    const std::string four = Variant(
        folder, "four.json", [](Json::Value& root) { root["WLAN_SSID_ATTR_CFG_TAB"].resize(4); });
    ASSERT_TRUE(ReadJsonSummary(error, s, four));
    EXPECT_EQ(s.has5g, 0);
    EXPECT_EQ(FieldText(s.ssid5g), "");

    // An empty file, a truncated array and a path that does not exist all fail at the load step
    // and share one message.
    for (const std::string& bad :
         {folder.Write("empty.json", ""), folder.Write("broken.json", "{\"a\": [1, 2"),
          folder.Path() + "missing.json"}) {
        EXPECT_FALSE(ReadJsonSummary(error, s, bad));
        EXPECT_EQ(error, "Failed to load the JSON file.");
    }
}

// Each required table missing gives its own message, from the summary and from the rewrite,
// and the rewrite leaves the file as it was.
TEST(JsonConfig, MissingKeyMessages) {
    TempFolder folder;
    // The WAN table is left out of this list because its absence is accepted, as the test above
    // shows.
    for (const char* key : {"REMOTEMGT_LOID_REG_ATTR_TAB", "REMOTEMGT_PASSWORD_REG_ATTR_TAB",
                            "SYSMNG_ACCOUNT_ATTR_TAB", "WLAN_SSID_ATTR_CFG_TAB"}) {
        const std::string path =
            Variant(folder, "missing.json", [&](Json::Value& root) { root.removeMember(key); });
        // The bytes are taken before the rewrite so that the check below can tell whether a failed
        // rewrite touched the file.
        const std::string before = ReadBytes(path);
        const std::string expected = std::string("The key ") + key + " does not exist.";
        std::string error;
        config_value_stu s{};
        EXPECT_FALSE(ReadJsonSummary(error, s, path));
        EXPECT_EQ(error, expected);
        // Cleared so that the next check proves the rewrite sets the message itself and does not
        // just keep the summary's.
        error.clear();
        EXPECT_FALSE(RewriteJson(error, FilledRow(3), SheetColumns{}, path));
        EXPECT_EQ(error, expected);
        EXPECT_EQ(ReadBytes(path), before);
    }
    std::string error;
    config_value_stu s{};
    // A root that is an array has no members, so the first table the reader checks is reported as
    // missing, which also fixes the order of the checks.
    EXPECT_FALSE(ReadJsonSummary(error, s, folder.Write("array.json", "[1, 2]")));
    EXPECT_EQ(error, "The key REMOTEMGT_LOID_REG_ATTR_TAB does not exist.");
}

// A table holding something else than an array of objects would give device files without the
// sheet's values: the summary and the rewrite refuse it, naming the table.
TEST(JsonConfig, TablesOfTheWrongTypeAreRefused) {
    TempFolder folder;
    // Covers a string, an object instead of an array, a number and a null, each in a table the
    // reader requires or accepts.
    const struct {
        const char* key;
        Json::Value value;
    } cases[] = {
        {"WAN_CONNECTION_ATTR_TAB", "not a table"},
        {"WAN_CONNECTION_ATTR_TAB", Json::Value(Json::objectValue)},
        {"WLAN_SSID_ATTR_CFG_TAB", 5},
        {"REMOTEMGT_LOID_REG_ATTR_TAB", Json::Value(Json::nullValue)},
    };
    for (const auto& c : cases) {
        const std::string path =
            Variant(folder, "wrong.json", [&](Json::Value& root) { root[c.key] = c.value; });
        const std::string expected = std::string("The key ") + c.key + " does not hold a table.";
        std::string error;
        config_value_stu s{};
        EXPECT_FALSE(ReadJsonSummary(error, s, path)) << c.key;
        EXPECT_EQ(error, expected);
        const std::string before = ReadBytes(path);
        EXPECT_FALSE(RewriteJson(error, FilledRow(3), SheetColumns{}, path));
        EXPECT_EQ(error, expected);
        EXPECT_EQ(ReadBytes(path), before);
    }
    // An entry that is not an object, among good ones.
    const std::string path = Variant(folder, "entry.json", [](Json::Value& root) {
        // Appending a string to a valid array shows that every entry is checked, not only the type
        // of the table.
        root["WAN_CONNECTION_ATTR_TAB"].append("x");
    });
    std::string error;
    config_value_stu s{};
    EXPECT_FALSE(ReadJsonSummary(error, s, path));
    EXPECT_EQ(error, "The key WAN_CONNECTION_ATTR_TAB does not hold a table.");
}

TEST(JsonRewrite, AssignsRowValuesKeepsCommentsAndLeavesFieldsWithoutColumns) {
    TempFolder folder;
    std::string error;
    config_value_stu summary{};
    // The summary of the source decides which columns the row supplies, so it is read before the
    // copy is rewritten.
    ASSERT_TRUE(ReadJsonSummary(error, summary, ContentData("two-radios.json")));
    const std::string path = folder.Path() + "dev.json";
    std::filesystem::copy_file(ContentData("two-radios.json"), path);
    config_value_stu row = FilledRow(2);
    // The trailing letters check that only the leading digits reach the file: "12abc" is stored as
    // the integer 12.
    SetField(row.vid[0], "12abc");
    ASSERT_TRUE(RewriteJson(error, row, ColumnsOfRow(summary, true, row), path));

    const std::string text = ReadBytes(path);
    // The rewrite keeps the source's comment lines, so the loader has to accept comments and the
    // writer has to put them back.
    EXPECT_NE(text.find("// Lab gateway configuration"), std::string::npos);
    EXPECT_NE(text.find("// the super user"), std::string::npos);
    const Json::Value root = Loaded(path);
    EXPECT_EQ(root["REMOTEMGT_LOID_REG_ATTR_TAB"][0]["aucLoidName"], "L9");
    EXPECT_EQ(root["REMOTEMGT_LOID_REG_ATTR_TAB"][0]["aucLoidPasswd"], "LP9");
    EXPECT_EQ(root["REMOTEMGT_PASSWORD_REG_ATTR_TAB"][0]["aucPasswd"], "P9");
    EXPECT_EQ(root["SYSMNG_ACCOUNT_ATTR_TAB"][0]["aucUserAccountPassword"], "G9");
    // Only the password has a column, so the account name keeps the source's value.
    EXPECT_EQ(root["SYSMNG_ACCOUNT_ATTR_TAB"][0]["aucUserAccountName"], "admin");
    const Json::Value& ssids = root["WLAN_SSID_ATTR_CFG_TAB"];
    EXPECT_EQ(ssids[0]["aucSSIDName"], "S24");
    EXPECT_EQ(ssids[0]["aucPreSharedKey"], "K24-1234");
    // Entry 8 carries the 5G SSID and entry 0 the 2.4G one, while entry 1 has no column and keeps
    // its source name.
    EXPECT_EQ(ssids[8]["aucSSIDName"], "S5");
    EXPECT_EQ(ssids[8]["aucPreSharedKey"], "K5-12345");
    EXPECT_EQ(ssids[1]["aucSSIDName"], "Lab-24-b");
    const Json::Value& wan = root["WAN_CONNECTION_ATTR_TAB"];
    EXPECT_EQ(wan[0]["ulVlanIdMark"], 12); // an integer, read the C way
    EXPECT_EQ(wan[0]["aucUsername"], "u1");
    EXPECT_EQ(wan[0]["aucPassword"], "p1");
    EXPECT_EQ(wan[0]["ucAddressingType"], 3);
    EXPECT_FALSE(wan[1].isMember("ulVlanIdMark")); // never given one
    EXPECT_EQ(wan[1]["aucUsername"], "");          // not PPPoE: no column, source value
    // The third entry is beyond the row's two groups: untouched.
    EXPECT_EQ(wan[2]["aucWanName"], "3_VOIP_R_VID_300");
    EXPECT_EQ(wan[2]["ulVlanIdMark"], 300);
    EXPECT_EQ(wan[2]["aucUsername"], "voip");

    // Without wireless columns the SSIDs and keys keep the source's values.
    std::filesystem::copy_file(ContentData("two-radios.json"), path,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(RewriteJson(error, row, ColumnsOfRow(summary, false, row), path));
    const Json::Value kept = Loaded(path);
    EXPECT_EQ(kept["WLAN_SSID_ATTR_CFG_TAB"][0]["aucSSIDName"], "Lab-24");
    EXPECT_EQ(kept["WLAN_SSID_ATTR_CFG_TAB"][8]["aucPreSharedKey"], "five-key-01");
}

TEST(JsonRewrite, FourSsidsAndMissingWanTableStayAsTheyAre) {
    TempFolder folder;
    const std::string path = Variant(folder, "v.json", [](Json::Value& root) {
        root["WLAN_SSID_ATTR_CFG_TAB"].resize(4);
        root.removeMember("WAN_CONNECTION_ATTR_TAB");
    });
    std::string error;
    config_value_stu summary{};
    ASSERT_TRUE(ReadJsonSummary(error, summary, path));
    // With no WAN groups in the row, nothing should be written for the absent WAN table.
    const config_value_stu row = FilledRow(0);
    ASSERT_TRUE(RewriteJson(error, row, ColumnsOfRow(summary, true, row), path));
    const Json::Value root = Loaded(path);
    // The table keeps its four entries; the rewrite does not grow it to reach a 5G slot.
    EXPECT_EQ(root["WLAN_SSID_ATTR_CFG_TAB"].size(), 4u);
    EXPECT_EQ(root["WLAN_SSID_ATTR_CFG_TAB"][0]["aucSSIDName"], "S24");
    EXPECT_FALSE(root.isMember("WAN_CONNECTION_ATTR_TAB"));
}

TEST(JsonDeviceFile, CopiesWithoutASheetAndLeavesNoFileOnFailure) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() + "ModifyJson");
    DeviceContent content;
    content.sourcePath = ContentData("two-radios.json");
    std::string note;
    // With no sheet path set, the source is copied byte for byte, and the file name is the MAC
    // with its colons removed: 02:00:00:00:00:01 gives 020000000001.json.
    ASSERT_TRUE(MakeDeviceJson(content, FilledRow(1), "02:00:00:00:00:01",
                               folder.Path() + "ModifyJson/", note));
    EXPECT_EQ(content.deviceConfigPath, folder.Path() + "ModifyJson/020000000001.json");
    EXPECT_EQ(ReadBytes(content.deviceConfigPath), ReadBytes(content.sourcePath));

    // Setting a sheet path turns on the rewrite, which now fails on the missing table before it
    // writes anything.
    content.sheetPath = "sheet.xls";
    content.sourcePath = Variant(folder, "nosys.json", [](Json::Value& root) {
        root.removeMember("SYSMNG_ACCOUNT_ATTR_TAB");
    });
    EXPECT_FALSE(MakeDeviceJson(content, FilledRow(1), "02:00:00:00:00:02",
                                folder.Path() + "ModifyJson/", note));
    EXPECT_EQ(note, "The key SYSMNG_ACCOUNT_ATTR_TAB does not exist.");
    // Only the file from the first call remains, so the failed call left neither its own file nor
    // a temporary one.
    EXPECT_EQ(FileNames(folder.Path() + "ModifyJson"),
              std::vector<std::string>{"020000000001.json"});
}

// A file that cannot be written names its path and the reason, and leaves neither a partial
// file nor its temporary behind; an earlier file under the name stays as it was.
TEST(JsonDeviceFile, AFailedWriteNamesThePathAndLeavesNothingHalfWritten) {
    TempFolder folder;
    const std::string out = folder.Path() + "ModifyJson/";
    // A directory under the target name makes the final write fail with the system's "Is a
    // directory" reason.
    std::filesystem::create_directories(out + "020000000002.json"); // rename cannot land here
    DeviceContent content;
    content.sourcePath = ContentData("two-radios.json");
    std::string note;
    // The copy path and the rewrite path must both report the same failure and clean up in the
    // same way.
    for (const bool sheet : {false, true}) {
        content.sheetPath = sheet ? "sheet.xls" : "";
        EXPECT_FALSE(MakeDeviceJson(content, FilledRow(1), "02:00:00:00:00:02", out, note));
        EXPECT_EQ(note, "The json SaveToFile fail.\nCannot write " + out +
                            "020000000002.json: Is a directory");
        // Only the blocking directory is listed, so no temporary file is left behind.
        EXPECT_EQ(FileNames(out), std::vector<std::string>{"020000000002.json"});
    }
    // A source that cannot be read fails before the output is touched, so the earlier file under
    // that name keeps its contents.
    content.sourcePath = folder.Path() + "gone.json";
    content.sheetPath.clear();
    std::filesystem::create_directories(out);
    const std::string kept = folder.Write("ModifyJson/020000000003.json", "earlier");
    EXPECT_FALSE(MakeDeviceJson(content, FilledRow(1), "02:00:00:00:00:03", out, note));
    EXPECT_EQ(note, "The json SaveToFile fail.\nCannot read " + content.sourcePath +
                        ": No such file or directory");
    EXPECT_EQ(ReadBytes(kept), "earlier");
}
