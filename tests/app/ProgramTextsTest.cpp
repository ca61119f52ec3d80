// Every text the program shows has its entry in the shipped Chinese language file. The texts
// are read from the sources when the test runs, so a new English text without its entry fails
// here, named with the file it came from:
//  - the dialog tables (resources/Templates/*.json): the caption and every control text;
//  - the UTF-16 literals of src/app, src/records, src/content and src/ui, that is u"..." and
//    QStringLiteral("..."), adjacent literals joined: notes, titles, tool tips, the tray and
//    context menus, grid headings, button texts set at run time;
//  - the notes the content layer hands to the pages as 8-bit text: literals in src/content
//    assigned to `note`, `error`, `m_errorText` or a `k...Failed` constant.
// A text is looked up line by line (a key cannot hold a line break). A line without an ASCII
// letter needs no entry; a line partly in Chinese ("Application，%1 版") needs one that changes
// it; kNotShown lists the literals of those folders that never reach the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/LanguageTables.h"
#include "platform/TextConversion.h"

using namespace lumicord;

namespace {

// Literals of the scanned folders that are names, not texts: fonts, resource and file names,
// settings keys, spreadsheet columns, internal reasons that stay in the diagnostic log.
const std::set<std::string> kNotShown = {"Microsoft YaHei",
                                         "WenQuanYi Micro Hei",
                                         "Arial",
                                         "Sheet",
                                         "Sheet1",
                                         "Ky",
                                         "T",
                                         "F",
                                         "popup",
                                         ":/templates/%1.json",
                                         ":/icons/lumicord.png",
                                         "*.png",
                                         "*.jpg;*.jpeg",
                                         "*.bmp",
                                         "*.xml",
                                         "*.json",
                                         "*.xml;*.json",
                                         "*.png;*.jpg;*.jpeg;*.bmp",
                                         "loid",
                                         "loidPassword",
                                         "loginPassword",
                                         "ploamPassword",
                                         "ssid_2.4g",
                                         "ssid_5g",
                                         "wlanPsk_2.4g",
                                         "wlanPsk_5g",
                                         "mac(*This column cannot be modified*)"};

// Texts shown as they are in Chinese: a name, a command line, and a note that holds "=" and so
// cannot be a key of the language file.
const std::set<std::string> kKeptAsIs = {
    "Lumicord", "sudo setcap cap_net_raw,cap_net_admin+eip %3",
    "The MAC:%s loidis is invalid. Please check that the following rules are met\uFF1Aloid "
    "contains a maximum of 24 characters, including digits, uppercase and lowercase letters, and "
    "special characters  `~!@#$%%^&*()_+-=[]\\{}|;':\"<>,./"};

struct Literal {
    std::size_t begin = 0; // the opening quote, or the prefix before it
    std::size_t end = 0;   // one past the closing quote
    bool utf16 = false;
    std::string text; // unescaped, UTF-8
};

void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The string literals of C++ or JSON source, with comments and character literals skipped.
std::vector<Literal> Literals(const std::string& s) {
    std::vector<Literal> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            ++i;
        } else if (s[i] == '\'' &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1])))) {
            for (++i; i < s.size() && s[i] != '\''; ++i)
                if (s[i] == '\\')
                    ++i;
        } else if (s[i] == '"') {
            Literal literal;
            literal.begin = i;
            literal.utf16 = i > 0 && s[i - 1] == 'u' &&
                            (i < 2 || !std::isalnum(static_cast<unsigned char>(s[i - 2])));
            for (++i; i < s.size() && s[i] != '"'; ++i) {
                if (s[i] != '\\') {
                    literal.text += s[i];
                    continue;
                }
                const char c = s[++i];
                if (c == 'n')
                    literal.text += '\n';
                else if (c == 'r')
                    literal.text += '\r';
                else if (c == 't')
                    literal.text += '\t';
                else if (c == 'u') {
                    AppendUtf8(literal.text, std::stoul(s.substr(i + 1, 4), nullptr, 16));
                    i += 4;
                } else
                    literal.text += c;
            }
            literal.end = i + 1;
            out.push_back(std::move(literal));
        }
    }
    return out;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool OnlyBlanks(const std::string& s, std::size_t from, std::size_t to) {
    return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from),
                       s.begin() + static_cast<std::ptrdiff_t>(to),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

struct ProgramText {
    std::string text;
    std::string origin;
};

void AddLines(std::vector<ProgramText>& texts, const std::string& text, const std::string& origin) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        texts.push_back({line, origin});
}

void AddTemplateTexts(std::vector<ProgramText>& texts, const std::filesystem::path& file) {
    const std::string s = ReadFile(file);
    const std::vector<Literal> literals = Literals(s);
    for (std::size_t n = 1; n < literals.size(); ++n) {
        const Literal& name = literals[n - 1];
        if ((name.text == "text" || name.text == "caption") &&
            s.find_first_not_of(" \t\r\n", name.end) == s.find(':', name.end) &&
            OnlyBlanks(s, s.find(':', name.end) + 1, literals[n].begin))
            AddLines(texts, literals[n].text, file.filename().string());
    }
}

void AddCodeTexts(std::vector<ProgramText>& texts, const std::filesystem::path& file, bool notes) {
    static const std::regex kNoteTarget(
        R"(\b(note|error|m_errorText|k\w*Failed)\s*=(\s*[^;?]*\?)?\s*$)");
    const std::string s = ReadFile(file);
    const std::vector<Literal> literals = Literals(s);
    for (std::size_t n = 0; n < literals.size();) {
        std::size_t last = n;
        std::string text = literals[n].text;
        // Adjacent literals are one text.
        while (last + 1 < literals.size() &&
               OnlyBlanks(s, literals[last].end,
                          literals[last + 1].begin - (literals[last + 1].utf16 ? 1 : 0)))
            text += literals[++last].text;
        const std::size_t start = literals[n].begin - (literals[n].utf16 ? 1 : 0);
        const std::size_t open = s.find_last_not_of(" \t\r\n", start - 1);
        const bool qstring = open != std::string::npos && open >= 14 &&
                             s.compare(open - 14, 15, "QStringLiteral(") == 0;
        const std::size_t statement = s.find_last_of(";{}", start);
        const bool note =
            notes && !literals[n].utf16 &&
            std::regex_search(s.substr(statement + 1, start - statement - 1), kNoteTarget);
        if ((literals[n].utf16 || qstring || note) && !kNotShown.count(text))
            AddLines(texts, text, file.filename().string());
        n = last + 1;
    }
}

// A letter outside the format directives (%s, %d, %1).
bool HasAsciiLetter(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%')
            ++i;
        else if (std::isalpha(static_cast<unsigned char>(text[i])))
            return true;
    }
    return false;
}

bool HasChinese(const std::u16string& text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) {
        return c >= 0x3400 && c <= 0x9FFF; // CJK ideographs
    });
}

std::vector<ProgramText> ProgramTexts() {
    namespace fs = std::filesystem;
    const fs::path source = LUMICORD_SOURCE_DIR;
    std::vector<ProgramText> texts;
    for (const auto& entry : fs::directory_iterator(source / "resources" / "Templates"))
        if (entry.path().extension() == ".json")
            AddTemplateTexts(texts, entry.path());
    for (const char* folder : {"src/app", "src/records", "src/content", "src/ui"})
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            const fs::path& path = entry.path();
            if (path.extension() == ".cpp" || path.extension() == ".h")
                AddCodeTexts(texts, path, std::string(folder) == "src/content");
        }
    return texts;
}

} // namespace

TEST(ShippedLanguages, ChineseSimplifiedTranslatesEveryProgramText) {
    CLanguageTables zh;
    zh.Initialise(LUMICORD_RESOURCES_DIR, 2052);
    ASSERT_EQ(zh.LanguageName(), "Chinese_Simplified");
    const std::vector<ProgramText> texts = ProgramTexts();
    std::set<std::string> checked;
    for (const ProgramText& text : texts) {
        const std::u16string english = Utf8ToUtf16(text.text);
        if (!HasAsciiLetter(text.text) || !checked.insert(text.text).second)
            continue;
        const std::u16string translated = zh.TranslateText(english);
        if (kKeptAsIs.count(text.text))
            EXPECT_EQ(translated, english);
        else if (HasChinese(english))
            EXPECT_NE(translated, english)
                << "no Chinese entry for \"" << text.text << "\" (" << text.origin << ")";
        else
            EXPECT_TRUE(HasChinese(translated))
                << "no Chinese entry for \"" << text.text << "\" (" << text.origin << ")";
    }
    // The derivation finds the texts of every source kind: a table, a page, the core.
    for (const char* known :
         {"Select Network Adapter", "Show Utility", "Operate success",
          "Failed to load the JSON file.", "The Primary DNS is invalid!", "e.g. 8.8.8.8",
          "Application，%1 版", "about Application", "Cannot make the data folder %s: %s"})
        EXPECT_TRUE(checked.count(known)) << known;
    // Every locale of the map that has no file of its own still gives English.
    CLanguageTables de;
    de.Initialise(LUMICORD_RESOURCES_DIR, 1031);
    EXPECT_EQ(de.TranslateText(u"Cancel"), u"Cancel");
}

// A name left in kNotShown after its literal went would hide a text that takes its place.
TEST(ShippedLanguages, EveryNameLeftOutStillOccursInTheSources) {
    namespace fs = std::filesystem;
    std::string all(1, '\0');
    for (const char* folder : {"src/app", "src/records", "src/content", "src/ui"})
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(LUMICORD_SOURCE_DIR) / folder))
            if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
                for (const Literal& literal : Literals(ReadFile(entry.path())))
                    all += literal.text + '\0';
    for (const std::string& name : kNotShown)
        EXPECT_NE(all.find('\0' + name + '\0'), std::string::npos) << name;
}
