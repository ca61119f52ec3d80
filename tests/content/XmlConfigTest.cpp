/*
 * Tests that ReadXmlSummary takes access passwords, the registration id, up to ten WAN entries and
 * the radio count from a device XML file, and that RewriteXml writes a sheet row back into a copy
 * of that file line by line. Rewrite runs the two in the order they need: the summary is read
 * first, because its has5g flag and its values feed ColumnsOfRow and RewriteXml. Expected outputs
 * start from the source file's own lines with only the changed lines swapped in, so any line
 * touched by mistake shows as a mismatch. The last test covers MakeDeviceXml, which copies the
 * source unchanged when no sheet is set and reports a failure note when the source cannot be read.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "ContentFiles.h"
#include "TempFolder.h"
#include "content/XmlConfig.h"

using namespace lumicord;

namespace {

// std::getline splits at LF only, so a CR before the LF stays on the line. A last line without LF
// is still returned, and a trailing LF adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The rewrite of `source` for `row`, checked to end every line in CR LF, as LF lines.
std::vector<std::string> Rewrite(const std::string& source, const config_value_stu& row,
                                 bool wireless) {
    config_value_stu summary{};
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void; a failed read is reported and the rewrite is still attempted.
    EXPECT_TRUE(ReadXmlSummary(summary, source));
    TempFolder folder;
    const std::string out = folder.Path() + "out.xml";
    // The has5g count becomes the bool RewriteXml takes. The column set comes from the summary and
    // the row, with `wireless` deciding whether SSID and key columns are included;
    // FieldsWithoutColumnsKeepTheSourceValue shows what false leaves alone.
    EXPECT_TRUE(
        RewriteXml(row, summary.has5g != 0, ColumnsOfRow(summary, wireless, row), source, out));
    std::vector<std::string> lines = Lines(ReadBytes(out));
    for (std::string& line : lines) {
        // Every output line must end in CR, since the rewrite writes CR LF. The CR is then removed
        // so the result compares directly with expected text that has no CRs.
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    }
    return lines;
}

} // namespace

// The two-radio fixture has _OLD registration lines, three WAN entries and an entity-escaped login
// password. The one-radio fixture has a single WAN and no _OLD lines.
TEST(XmlSummary, ReadsAccessSettingsWanTableAndRadios) {
    config_value_stu s{};
    ASSERT_TRUE(ReadXmlSummary(s, ContentData("two-radios.xml")));
    EXPECT_EQ(FieldText(s.loid), "loid-old"); // LOID_OLD, not LOID
    EXPECT_EQ(FieldText(s.loidPassword), "lpw-old");
    EXPECT_EQ(FieldText(s.ploamPassword), "ploam01");
    EXPECT_EQ(FieldText(s.loginPassword), "Admin&42"); // entity decoded
    EXPECT_EQ(s.has5g, 1);
    // ASSERT stops the test here if the count is off, before the per-entry checks index the
    // arrays.
    ASSERT_EQ(s.wanCount, 3);
    const char* names[] = {"1_INTERNET_R_VID_100", "2_TR069_R_VID_", "3_VOIP_R_VID_300"};
    // An entry without a VLAN reads back as vid "0", matching the second entry's name, which ends
    // in an empty VID suffix.
    const char* vids[] = {"100", "0", "300"};
    // Values come out XML-decoded: the third entry's user and password hold plain <, > and &
    // characters.
    const char* users[] = {"user-a", "", "voip<x>"};
    const char* passwords[] = {"pass-a", "", "v&p"};
    const char* modes[] = {"2", "1", "2"};
    for (int e = 0; e < 3; ++e) {
        EXPECT_EQ(FieldText(s.wanName[e]), names[e]);
        EXPECT_EQ(FieldText(s.vid[e]), vids[e]);
        EXPECT_EQ(FieldText(s.pppUser[e]), users[e]);
        EXPECT_EQ(FieldText(s.pppPassword[e]), passwords[e]);
        EXPECT_EQ(FieldText(s.channelMode[e]), modes[e]);
    }
    EXPECT_EQ(FieldText(s.ssid24g), ""); // not taken from an XML file

    // The same summary object is reused. The checks below show that reading overwrites the earlier
    // file's radio flag, WAN count and registration values rather than keeping them.
    ASSERT_TRUE(ReadXmlSummary(s, ContentData("one-radio.xml")));
    EXPECT_EQ(s.has5g, 0);
    EXPECT_EQ(s.wanCount, 1);
    // Without _OLD lines the registration id is in LOID and LOID_PASSWD; an empty summary value
    // would reach the sheet and wipe it on every device.
    EXPECT_EQ(FieldText(s.loid), "loid-1");
    EXPECT_EQ(FieldText(s.loidPassword), "lpw-1");
    // A missing file makes the read fail.
    EXPECT_FALSE(ReadXmlSummary(s, ContentData("missing.xml")));
}

// Twelve ATM_VC_TBL entries and a 100-character login password test the storage limits: only ten
// entries are kept, and the password is cut to 31 characters.
TEST(XmlSummary, StoresTenWanEntriesAndCutsLongValues) {
    TempFolder folder;
    std::string text = "<Value Name=\"SUSER_PASSWORD\" Value=\"" + std::string(100, 'x') + "\"/>\n";
    // Each entry is only an opening <E t="ATM_VC_TBL"> line that is never closed. The count of 10
    // shows that no closing tag is needed to start an entry.
    for (int e = 0; e < 12; ++e)
        text += "<E t=\"ATM_VC_TBL\">\n<Value Name=\"WanName\" Value=\"w" + std::to_string(e) +
                "\"/>\n<Value Name=\"ChannelMode\" Value=\"2\"/>\n";
    config_value_stu s{};
    ASSERT_TRUE(ReadXmlSummary(s, folder.Write("many.xml", text)));
    EXPECT_EQ(s.wanCount, 10);
    // Index 9 holds w9, so the first ten entries are the ones kept, not the last ten.
    EXPECT_EQ(FieldText(s.wanName[9]), "w9");
    EXPECT_EQ(FieldText(s.loginPassword), std::string(31, 'x'));
}

TEST(XmlRewrite, TwoRadios) {
    // FilledRow(2) supplies two WAN groups of values. The G9, L9, S5, K5-12345 and similar values
    // in the table below come from that row.
    const std::vector<std::string> out = Rewrite(ContentData("two-radios.xml"), FilledRow(2), true);
    const std::vector<std::string> source = Lines(ReadBytes(ContentData("two-radios.xml")));
    // A rewrite swaps lines but never adds or removes any, so the line counts must match.
    ASSERT_EQ(out.size(), source.size());
    // Expected output by source line number (1-based); every other line is copied unchanged.
    const std::vector<std::pair<int, std::string>> replaced = {
        {5, R"(  <Value Name="SUSER_PASSWORD" Value="G9"/>)"},
        {6, R"(  <Value Name="LOID" Value="L9"/>)"}, // indentation and comment dropped
        {7, R"(  <Value Name="LOID_PASSWD" Value="LP9"/>)"},
        {8, R"(  <Value Name="LOID_OLD" Value="L9"/>)"},
        {9, R"(  <Value Name="LOID_PASSWD_OLD" Value="LP9"/>)"},
        {10, R"(  <Value Name="GPON_PLOAM_PASSWD" Value="P9"/>)"},
        {13, R"(  <Value Name="SSID" Value="S5"/>)"}, // the first SSID only: line 19 stays
        {14, R"(  <Value Name="WLAN_WPA_PSK" Value="K5-12345"/>)"},
        {15, R"(  <Value Name="WSC_PSK" Value="K5-12345"/>)"},
        {16, R"(  <Value Name="WLAN1_SSID" Value="S24"/>)"},
        {17, R"(  <Value Name="WLAN1_WPA_PSK" Value="K24-1234"/>)"},
        {18, R"(  <Value Name="WLAN1_WSC_PSK" Value="K24-1234"/>)"},
        {23, R"(  <Value Name="ssid" Value="S5"/>)"},
        {24, R"(  <Value Name="wscPsk" Value="K5-12345"/>)"},
        {25, R"(  <Value Name="wpaPSK" Value="K5-12345"/>)"},
        {34, R"(  <Value Name="ssid" Value="S24"/>)"},
        {35, R"(  <Value Name="wscPsk" Value="K24-1234"/>)"},
        {36, R"(  <Value Name="wpaPSK" Value="K24-1234"/>)"},
        {46, R"(  <Value Name="vid" Value="101"/>)"},
        {47, R"(  <Value Name="pppUser" Value="u1"/>)"},
        {48, R"(  <Value Name="pppPasswd" Value="p1"/>)"},
        // The second entry has neither a vid nor PPPoE columns: its lines stay. The third
        // entry lies beyond the row's two groups and stays as a whole.
    };
    // Table numbers are 1-based. For example, entry 5 replaces expected[4], the SUSER_PASSWORD
    // line. LOID and LOID_OLD both get L9, so one row value feeds both the current and the _OLD
    // setting.
    std::vector<std::string> expected = source;
    for (const auto& [number, line] : replaced)
        expected[static_cast<std::size_t>(number - 1)] = line;
    // The whole vectors are compared, so a change to any line not in the table fails the test.
    EXPECT_EQ(out, expected);
}

// On a one-radio file the unprefixed WLAN_WPA_PSK line gets the 2.4 GHz key K24-1234. In the
// two-radio file the same line got the 5 GHz key.
TEST(XmlRewrite, OneRadioCounters) {
    const std::vector<std::string> out = Rewrite(ContentData("one-radio.xml"), FilledRow(1), true);
    std::vector<std::string> expected = Lines(ReadBytes(ContentData("one-radio.xml")));
    ASSERT_EQ(out.size(), expected.size());
    expected[3] = R"(  <Value Name="SUSER_PASSWORD" Value="G9"/>)";
    expected[4] = R"(  <Value Name="LOID" Value="L9"/>)";
    expected[5] = R"(  <Value Name="LOID_PASSWD" Value="LP9"/>)";
    expected[6] = R"(  <Value Name="GPON_PLOAM_PASSWD" Value="P9"/>)";
    expected[9] = R"(  <Value Name="WLAN_WPA_PSK" Value="K24-1234"/>)"; // the first key only
    expected[14] = R"(  <Value Name="ssid" Value="S24"/>)";
    expected[15] = R"(  <Value Name="wscPsk" Value="K24-1234"/>)";
    expected[16] = R"(  <Value Name="wpaPSK" Value="K24-1234"/>)";
    EXPECT_EQ(out, expected); // the guest entry and the vid of a VLAN-less WAN stay
}

// Without wireless columns every SSID and key keeps the source's value.
TEST(XmlRewrite, FieldsWithoutColumnsKeepTheSourceValue) {
    const std::vector<std::string> source = Lines(ReadBytes(ContentData("two-radios.xml")));
    const std::vector<std::string> out =
        Rewrite(ContentData("two-radios.xml"), FilledRow(2), false);
    ASSERT_EQ(out.size(), source.size());
    // These are the twelve wireless lines that TwoRadios replaced when wireless columns were
    // given.
    for (const int number : {13, 14, 15, 16, 17, 18, 23, 24, 25, 34, 35, 36})
        EXPECT_EQ(out[static_cast<std::size_t>(number - 1)],
                  source[static_cast<std::size_t>(number - 1)]);
    EXPECT_EQ(out[4], R"(  <Value Name="SUSER_PASSWORD" Value="G9"/>)");
}

TEST(XmlRewrite, ValuesAreEscapedAndUnchangedValuesGoBackAsTheyCame) {
    config_value_stu summary{};
    ASSERT_TRUE(ReadXmlSummary(summary, ContentData("two-radios.xml")));
    config_value_stu row = summary; // what the sheet holds when nobody edits it
    row.wanCount = 3;
    // The user name holds every character the writer escapes: &, <, > and ".
    SetField(row.pppUser[0], "a&b<c>\"d");
    const std::vector<std::string> out = Rewrite(ContentData("two-radios.xml"), row, false);
    const std::vector<std::string> source = Lines(ReadBytes(ContentData("two-radios.xml")));
    EXPECT_EQ(out[46], R"(  <Value Name="pppUser" Value="a&amp;b&lt;c&gt;&quot;d"/>)");
    // The login password is unchanged and comes out exactly as the source spelled it.
    EXPECT_EQ(out[4], source[4]); // Admin&amp;42
    EXPECT_EQ(out[60], R"(  <Value Name="pppUser" Value="voip&lt;x&gt;"/>)");
    EXPECT_EQ(out[61], R"(  <Value Name="pppPasswd" Value="v&amp;p"/>)"); // v&#38;p, same value
}

// A value holding a line break or a tab stays on its setting's line and reads back as it was.
TEST(XmlRewrite, LineBreaksInAValueStayOnItsLine) {
    TempFolder folder;
    config_value_stu summary{};
    ASSERT_TRUE(ReadXmlSummary(summary, ContentData("two-radios.xml")));
    config_value_stu row = summary;
    row.wanCount = 3;
    SetField(row.pppPassword[0], "l1\nl2\tt\r");
    const std::string out = folder.Path() + "out.xml";
    // RewriteXml is called directly here because the test needs the raw output bytes and a
    // read-back of the file.
    ASSERT_TRUE(RewriteXml(row, summary.has5g != 0, ColumnsOfRow(summary, false, row),
                           ContentData("two-radios.xml"), out));
    // An equal line count shows that the LF and CR inside the value did not start new lines.
    EXPECT_EQ(Lines(ReadBytes(out)).size(), Lines(ReadBytes(ContentData("two-radios.xml"))).size());
    // LF, tab and CR are written as the numeric character references &#10;, &#9; and &#13;.
    EXPECT_NE(ReadBytes(out).find(R"(Value="l1&#10;l2&#9;t&#13;"/>)"), std::string::npos);
    config_value_stu again{};
    // Reading the output again decodes those references back into the original control characters.
    ASSERT_TRUE(ReadXmlSummary(again, out));
    EXPECT_EQ(FieldText(again.pppPassword[0]), "l1\nl2\tt\r");
}

// The same three lines with LF and with CR LF endings must give identical bytes: CR LF after every
// line, including the last one, which the source leaves without a line break.
TEST(XmlRewrite, CrLfSourceReadsLikeLfAndOutputEndsInCrLf) {
    TempFolder folder;
    const std::string lf = "<a>\n<Value Name=\"LOID\" Value=\"x\"/>\n<b>";
    const std::string crlf = "<a>\r\n<Value Name=\"LOID\" Value=\"x\"/>\r\n<b>";
    // The rewritten LOID line gains two spaces of indentation, the fixed form replaced lines are
    // written in.
    const std::string expected = "<a>\r\n  <Value Name=\"LOID\" Value=\"L9\"/>\r\n<b>\r\n";
    for (const std::string& text : {lf, crlf}) {
        const std::string source = folder.Write("s.xml", text);
        // Even with an empty SheetColumns and no 5 GHz radio, LOID is rewritten from the row.
        ASSERT_TRUE(RewriteXml(FilledRow(0), false, SheetColumns{}, source, folder.Path() + "o"));
        EXPECT_EQ(ReadBytes(folder.Path() + "o"), expected);
    }
}

TEST(XmlDeviceFile, IdenticalCopiesWithoutASheetAndAFailureNote) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() + "ModifyXml");
    DeviceContent content;
    content.sourcePath = ContentData("two-radios.xml");
    std::string note;
    // The second address contains letters. This checks that the file name keeps them and only
    // drops the colons.
    for (const std::string mac : {"02:00:00:00:00:01", "0A:BC:00:00:00:02"}) {
        ASSERT_TRUE(
            MakeDeviceXml(content, config_value_stu{}, mac, folder.Path() + "ModifyXml/", note));
        EXPECT_EQ(content.deviceConfigPath,
                  folder.Path() + "ModifyXml/" + DeviceFileName(mac, ".xml"));
        EXPECT_EQ(ReadBytes(content.deviceConfigPath), ReadBytes(content.sourcePath));
    }
    EXPECT_EQ(DeviceFileName("0A:BC:00:00:00:02", ".xml"), "0ABC00000002.xml");

    // Once a sheet is set, the missing source file makes MakeDeviceXml fail.
    content.sheetPath = "sheet.xls";
    content.sourcePath = folder.Path() + "gone.xml";
    EXPECT_FALSE(MakeDeviceXml(content, FilledRow(0), "02:00:00:00:00:01",
                               folder.Path() + "ModifyXml/", note));
    // The note is a fixed first line followed by the read error, which ends in the system's text
    // for a missing file.
    EXPECT_EQ(note, "Modify New Xml file fail!\nCannot read " + content.sourcePath +
                        ": No such file or directory");
}
