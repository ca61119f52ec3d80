/*
 * Checks how settings are read from INI text or from a program folder. Integers parse like atoi
 * but clamp at the int limits. Colours need exactly three comma-separated parts, each from 0 to
 * 255. A missing key takes its default, while a key that fails to parse gives black or zero.
 * FromText feeds a parsed INI straight into ReadSettings, so most cases need no file; one case
 * writes Setting.ini into a temporary folder and reads through the folder path. The last case
 * checks that each skin path is joined under the Skin subfolder.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "base/SettingValues.h"
#include "base/SettingsFile.h"
#include "base/SkinPaths.h"
#include "platform/IniFile.h"

using namespace lumicord;

namespace {

// Parses the text into an in-memory INI and reads every setting from it, so a case can describe a
// whole file as a string literal; an empty string stands for a file with no sections.
CSettings FromText(std::string_view ini) {
    return ReadSettings(CIniFile::Parse(ini));
}

} // namespace

// Leading whitespace, tab and newline included, is skipped, then an optional sign and the digits
// up to the first non-digit are read; a sign followed by a space, or no digits, gives 0, and a
// value past the int range clamps, so 99999999999 gives INT_MAX rather than wrapping.
TEST(SettingValues, IntegersReadLikeAtoi) {
    struct Case {
        std::u16string_view text;
        int value;
    } const cases[] = {
        {u"700", 700},
        {u"  -15px", -15},
        {u"+8", 8},
        {u"abc", 0},
        {u"", 0},
        {u"- 5", 0},
        {u"\t\n42", 42},
        {u"99999999999", INT_MAX},
        {u"-99999999999", INT_MIN},
        {u"１２", 0}, // full-width digits are not digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseProfileInteger(c.text), c.value);
}

// ParseColor writes its output only on success, so the kUnchanged sentinel shows that a failed
// parse left the colour alone. One trailing empty part is dropped but two make a fourth part, so
// "1,2,3,," fails. Quotes group text so a comma inside them does not split, and the quoted part
// then reads as an integer: '1,2' gives 1.
TEST(SettingValues, ColoursNeedThreePartsInRange) {
    constexpr ColorRef kUnchanged = 0x123456;
    struct Case {
        std::u16string_view text;
        ColorRef expected; // kUnchanged: the parse fails
    } const cases[] = {
        {u"255,255,255", MakeColorRef(255, 255, 255)},
        {u"237,112,32", MakeColorRef(237, 112, 32)},
        {u"0,0,255", 0xFF0000},
        {u"1,2,3,", MakeColorRef(1, 2, 3)}, // an empty last part does not count
        {u",2,3", MakeColorRef(0, 2, 3)},   // an empty first part does
        {u"1,,3", MakeColorRef(1, 0, 3)},
        {u"\"1\",'2',\"3\"", MakeColorRef(1, 2, 3)},
        {u"1,2,\"\"", MakeColorRef(1, 2, 0)}, // quoted empty last part is a part
        {u" 10, 20 ,30x", MakeColorRef(10, 20, 30)},
        {u"255,255", kUnchanged},
        {u"256,0,0", kUnchanged},
        {u"-1,0,0", kUnchanged},
        {u"1,2,3,,", kUnchanged},
        {u"1,2,3,4", kUnchanged},
        {u"", kUnchanged},
        {u"\"1,2\",3", kUnchanged},                  // quoted commas do not split
        {u"'1,2',3,4", MakeColorRef(1, 3, 4)},       // ... and "1,2" reads as 1
        {u"\"1\\\",2\",3,4", MakeColorRef(1, 3, 4)}, // an escaped quote does not close
        {u"'7,8\",9,10", kUnchanged},                // only the same kind of quote closes
    };
    for (const auto& c : cases) {
        ColorRef color = kUnchanged;
        // The text is narrowed unit by unit for the failure message, which shows it as typed
        // because the table is ASCII only.
        EXPECT_EQ(ParseColor(c.text, color), c.expected != kUnchanged)
            << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(color, c.expected) << std::string(c.text.begin(), c.text.end());
    }
}

// With no sections every field takes its default; both log fonts share fontName's face, and the
// body weight is 0 against the title's 700.
TEST(SettingsFile, NoFileGivesEveryDefault) {
    const CSettings s = FromText("");
    EXPECT_EQ(s.childBkColor, MakeColorRef(255, 255, 255));
    EXPECT_EQ(s.fontName, u"Microsoft YaHei");
    EXPECT_EQ(s.lineColor, MakeColorRef(215, 215, 215));
    EXPECT_EQ(s.gridTextColor, MakeColorRef(0, 0, 0));
    EXPECT_EQ(s.gridTitleTextColor, MakeColorRef(237, 112, 32));
    EXPECT_EQ(s.gridTitleBkColor, MakeColorRef(186, 199, 231));
    EXPECT_EQ(s.gridTitleLogFont.height, 15);
    EXPECT_EQ(s.gridTitleLogFont.weight, 700);
    EXPECT_EQ(s.gridTitleLogFont.face, u"Microsoft YaHei");
    EXPECT_EQ(s.gridBodyLogFont.height, 15);
    EXPECT_EQ(s.gridBodyLogFont.weight, 0);
    EXPECT_EQ(s.gridBodyLogFont.face, u"Microsoft YaHei");
    EXPECT_EQ(s.gridBodyRowHeight, 48);
}

// MakeColorRef stores red in the low byte, so 0,0,255 (blue) is 0xFF0000; setting one key leaves
// every other field at its default.
TEST(SettingsFile, OnlyChildBkColorSetGivesBlueAndEverythingElseDefault) {
    const CSettings s = FromText("[Color]\nChildBkColor=0,0,255\n");
    EXPECT_EQ(s.childBkColor, 0xFF0000u);
    EXPECT_EQ(s.lineColor, MakeColorRef(215, 215, 215));
    EXPECT_EQ(s.gridTitleBkColor, MakeColorRef(186, 199, 231));
    EXPECT_EQ(s.gridTitleLogFont.weight, 700);
    EXPECT_EQ(s.fontName, u"Microsoft YaHei");
}

// A key that is present but fails to parse does not fall back to its default: the colour becomes 0
// and the weight 0, while GridTitleFontHeight, absent from the same section, keeps 15. The
// lower-case [color] and childbkcolor line shows that names match regardless of case.
TEST(SettingsFile, BadValuesGiveBlackAndZero) {
    const CSettings two =
        FromText("[Color]\nChildBkColor=255,255\n[Font]\nGridTitleFontWeight=abc");
    EXPECT_EQ(two.childBkColor, 0u);
    EXPECT_EQ(two.gridTitleLogFont.weight, 0);
    EXPECT_EQ(two.gridTitleLogFont.height, 15);
    EXPECT_EQ(FromText("[color]\nchildbkcolor=256,0,0\n").childBkColor, 0u);
    EXPECT_EQ(FromText("[Color]\nLineColor=\"1,2\",3\n").lineColor, 0u);
    // Quotes around the whole value are the file's, not the colour's.
    EXPECT_EQ(FromText("[Color]\nLineColor=\"1,2,3\"\n").lineColor, MakeColorRef(1, 2, 3));
}

// An empty FontName stays empty instead of taking the default, while a [Font] section without that
// key keeps the default face. The log-font faces hold at most 31 characters, so a 40-character
// name stays whole in fontName but is cut to 31 in both faces.
TEST(SettingsFile, EmptyFontNameIsEmptyAndLongOnesAreCut) {
    EXPECT_EQ(FromText("[Font]\nFontName=\n").gridBodyLogFont.face, u"");
    EXPECT_EQ(FromText("[Font]\nOther=1\n").gridBodyLogFont.face, u"Microsoft YaHei");
    const std::string longName(40, 'F');
    const CSettings s = FromText("[Font]\nFontName=" + longName + "\n");
    EXPECT_EQ(s.fontName, std::u16string(40, u'F'));
    EXPECT_EQ(s.gridTitleLogFont.face, std::u16string(31, u'F'));
    EXPECT_EQ(s.gridBodyLogFont.face, std::u16string(31, u'F'));
    // Values stop at 127 characters, as Windows reads them into a 128-character buffer.
    EXPECT_EQ(FromText("[Font]\nFontName=" + std::string(200, 'a')).fontName.size(), 127u);
}

// ReadSettings also takes a folder path and reads Setting.ini from it. ReadSettingValue returns
// one raw string, matches section and key regardless of case, and gives the passed default when
// the key is absent, as with GridFontWeight here.
TEST(SettingsFile, ReadsFromTheProgramDirectory) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    folder.Write("Setting.ini", "[Font]\nGridFontHeight=20\nFontName=WenQuanYi Micro Hei\n");
    const CSettings s = ReadSettings(folder.Path());
    EXPECT_EQ(s.gridBodyLogFont.height, 20);
    EXPECT_EQ(s.gridTitleLogFont.face, u"WenQuanYi Micro Hei");
    EXPECT_EQ(ReadSettingValue(folder.Path(), u"font", u"gridfontheight", u"15"), u"20");
    EXPECT_EQ(ReadSettingValue(folder.Path(), u"Font", u"GridFontWeight", u"0"), u"0");
}

// The folder is joined byte for byte, so spaces, non-ASCII characters and a trailing slash pass
// through, and Skin/ follows directly with no doubled separator.
TEST(SkinPaths, EveryPathIsInTheSkinFolder) {
    const CSkinPaths p = BuildSkinPaths("/opt/my tools/设备/");
    EXPECT_EQ(p.mainBkPng, "/opt/my tools/设备/Skin/main_bk.png");
    EXPECT_EQ(p.btnCloseNormal2, "/opt/my tools/设备/Skin/btn_close_normal2.png");
    EXPECT_EQ(p.partSelect, "/opt/my tools/设备/Skin/part_select.bmp");
    EXPECT_EQ(p.btnTemplate, "/opt/my tools/设备/Skin/btn_template.png");
}
