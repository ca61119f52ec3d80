/*
 * Tests CLanguageTables against a temporary Languages folder. It holds a Language.ini that maps
 * locale ids to names, and language files for a normal table, a missing file, an empty file and a
 * UTF-16 file with a byte-order mark. The cases check lookup that ignores case, escape and marker
 * handling, the English fallback, and lookups from many threads on one shared table.
 */
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "base/LanguageTables.h"

using namespace lumicord;

namespace {

class LanguageTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        // 2052 and 1028 have files with entries, 1031 has no file, and 1041 has an empty one. Any
        // other id, such as 1049, has no entry at all.
        m_folder.Write("Languages/Language.ini", "[LCID]\n2052=Chinese_Simplified\n1031=German\n"
                                                 "1041=Empty\n1028=Chinese_Traditional\n");
        // Keys written in mixed case with spaces around "=" check that lookup ignores case and
        // those blanks.
        m_folder.Write("Languages/Chinese_Simplified.lng", "[ProgramOutStr]\n"
                                                           "CaNcEl = 取消\n"
                                                           "two lines=第一行\\n第二行\n"
                                                           "windows lines=一\\r\\n二\n"
                                                           "note=[~NullInfoChrys~]\n"
                                                           "min=[~Null~]\n");
        m_folder.Write("Languages/Empty.lng", "");
        // Windows language files are UTF-16 with a BOM.
        std::string utf16 = "\xFF\xFE";
        // Writes each UTF-16 unit low byte first after the FF FE mark, which gives little-endian
        // text.
        for (char16_t c : std::u16string(u"[ProgramOutStr]\r\nok=確定\r\n")) {
            utf16 += static_cast<char>(c & 0xFF);
            utf16 += static_cast<char>(c >> 8);
        }
        m_folder.Write("Languages/Chinese_Traditional.lng", utf16);
    }

    // Returns the tables by value, so each test gets its own tables loaded from the folder.
    CLanguageTables Load(unsigned localeId) const {
        CLanguageTables tables;
        tables.Initialise(m_folder.Path(), localeId);
        return tables;
    }

    TempFolder m_folder;
};

} // namespace

TEST_F(LanguageTablesTest, TranslatesWhateverTheCaseAndAppliesTheEscapes) {
    const CLanguageTables zh = Load(2052);
    EXPECT_EQ(zh.LanguageName(), "Chinese_Simplified");
    EXPECT_EQ(zh.LanguageFilePath(), m_folder.Path() + "Languages/Chinese_Simplified.lng");
    struct Case {
        std::u16string_view text, expected;
    } const cases[] = {
        {u"Cancel", u"取消"},
        {u"CANCEL", u"取消"},
        {u"Two Lines", u"第一行\n第二行"},
        {u"Windows lines", u"一\r\n二"},
        {u"Note", u""},                   // written as the empty marker
        {u"Min", u" "},                   // written as the one-space marker
        {u"Missing key", u"Missing key"}, // as passed, not lower-cased
        {u"Not\\nfound", u"Not\nfound"},  // escapes apply to untranslated texts too
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zh.TranslateText(c.text), c.expected);
    // A null pointer translates to an empty text.
    EXPECT_EQ(zh.TranslateText(static_cast<const char16_t*>(nullptr)), u"");
    EXPECT_EQ(Load(1028).TranslateText(u"OK"), u"確定");
}

TEST_F(LanguageTablesTest, EnglishWhenThereIsNoLanguageToUse) {
    struct Case {
        unsigned localeId;
        const char* name;
    } const cases[] = {
        {1049, "English"}, // no entry for the locale
        {1031, "German"},  // entry, but no file
        {1041, "Empty"},   // an empty file
    };
    for (const auto& c : cases) {
        const CLanguageTables tables = Load(c.localeId);
        EXPECT_EQ(tables.LanguageName(), c.name);
        EXPECT_EQ(tables.LanguageFilePath(),
                  m_folder.Path() + "Languages/" + c.name + ".lng"); // the path is kept
        EXPECT_EQ(tables.TranslateText(u"Cancel"), u"Cancel");
        // Even with no table, the \r\n escapes become real line breaks.
        EXPECT_EQ(tables.TranslateText(u"a\\r\\nb"), u"a\r\nb");
    }
    // A program directory without Language.ini also falls back to English.
    CLanguageTables noMap;
    noMap.Initialise("/nonexistent/", 2052);
    EXPECT_EQ(noMap.LanguageName(), "English");
    EXPECT_EQ(noMap.TranslateText(u"Cancel"), u"Cancel");
}

TEST_F(LanguageTablesTest, LookupsFromManyThreadsAgree) {
    const CLanguageTables zh = Load(2052);
    std::vector<std::thread> threads;
    std::vector<int> wrong(8, 0);
    for (std::size_t t = 0; t < wrong.size(); ++t)
        threads.emplace_back([&zh, &wrong, t] {
            for (int i = 0; i < 2000; ++i)
                wrong[t] += (zh.TranslateText(u"Cancel") != u"取消") +
                            (zh.TranslateText(u"Elsewhere") != u"Elsewhere");
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(8, 0));
}
