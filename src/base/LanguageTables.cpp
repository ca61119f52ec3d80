/*
 * Maps each English UI text to its translation. Initialise picks a language name from
 * Languages/Language.ini by locale number and parses Languages/<name>.lng once. TranslateText
 * looks the lower-cased English text up in the ProgramOutStr section, and ApplyTranslationEscapes
 * turns the escape markers into real characters. The free TranslateText functions all go through
 * one process-wide instance.
 */
#include "base/LanguageTables.h"

#include "platform/CaseFolding.h"
#include "platform/SystemLocale.h"
#include "platform/TextConversion.h"

namespace lumicord {
namespace {

// The search resumes after the inserted text, so a replacement is never scanned again;
// "a[~Null~]b" becomes "a b".
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::u16string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

} // namespace

std::u16string ApplyTranslationEscapes(std::u16string text) {
    // The text pair "\r\n" must be handled before "\n", or its "\n" half would be replaced alone
    // and leave "\r" behind as text.
    ReplaceAll(text, u"\\r\\n", u"\r\n");
    ReplaceAll(text, u"\\n", u"\n");
    ReplaceAll(text, u"[~NullInfoChrys~]", u"");
    ReplaceAll(text, u"[~Null~]", u" ");
    return text;
}

void CLanguageTables::Initialise(const std::string& programDirectory) {
    Initialise(programDirectory, SystemLocaleId());
}

void CLanguageTables::Initialise(const std::string& programDirectory, unsigned localeId) {
    m_programDirectory = programDirectory;
    // The directory is joined directly, so it must end with a separator.
    const std::string folder = m_programDirectory + "Languages/";
    const std::u16string name =
        ReadProfileString(folder + "Language.ini", u"LCID", Utf8ToUtf16(std::to_string(localeId)),
                          u"", kLanguageValueLimit);
    // A locale number with no entry in Language.ini, for example an absent key "1234", falls back
    // to English.
    m_languageName = name.empty() ? "English" : Utf16ToUtf8(name);
    // A missing or empty file leaves an empty table: every text then stays in English.
    m_languageFile = folder + m_languageName + ".lng";
    m_table = CIniFile::Load(m_languageFile);
}

std::u16string CLanguageTables::TranslateText(const char16_t* text) const {
    if (text == nullptr)
        return {};
    return TranslateText(std::u16string_view(text));
}

std::u16string CLanguageTables::TranslateText(std::u16string_view text) const {
    // Keys are matched lower-cased. An empty translation counts as none, so the English text is
    // used, and the escapes are still applied to it.
    std::u16string found =
        m_table.GetString(u"ProgramOutStr", ToLower(text), u"", kLanguageValueLimit);
    return ApplyTranslationEscapes(found.empty() ? std::u16string(text) : std::move(found));
}

CLanguageTables& CurrentLanguageTables() {
    // Created on first use: English with an empty table until Initialise runs.
    static CLanguageTables tables;
    return tables;
}

std::u16string TranslateText(const char16_t* text) {
    return CurrentLanguageTables().TranslateText(text);
}

std::u16string TranslateText(std::u16string_view text) {
    return CurrentLanguageTables().TranslateText(text);
}

} // namespace lumicord
