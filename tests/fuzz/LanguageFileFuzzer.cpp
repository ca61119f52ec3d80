// Fuzz target: any bytes as the language file the program reads at start-up, chosen through
// Language.ini as a Chinese system would choose it, then asked for translations of names taken
// from the input so that present keys are found too. No translation may exceed the value
// limit of the tables.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "FuzzFiles.h"
#include "base/LanguageTables.h"
#include "platform/IniFile.h"

using namespace lumicord;

namespace {

constexpr unsigned kChineseLocale = 2052;

const std::string& ProgramFolder() {
    static const std::string folder = [] {
        const std::string program = fuzz::ScratchFolder() + "program/";
        mkdir(program.c_str(), 0700);
        mkdir((program + "Languages").c_str(), 0700);
        fuzz::WriteScratch("program/Languages/Language.ini",
                           "[LCID]\r\n2052=Chinese_Simplified\r\n");
        return program;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string& program = ProgramFolder();
    fuzz::WriteScratch("program/Languages/Chinese_Simplified.lng", bytes);
    CLanguageTables tables;
    tables.Initialise(program, kChineseLocale);
    if (tables.LanguageName() != "Chinese_Simplified")
        __builtin_trap();
    const std::u16string text = DecodeProfileText(bytes);
    for (std::size_t at = 0; at < text.size() && at < 4096; at += 53) {
        const std::u16string_view name = std::u16string_view(text).substr(at, 24);
        const std::u16string translated = tables.TranslateText(name);
        if (translated.size() > std::max<std::size_t>(kLanguageValueLimit, name.size()))
            __builtin_trap();
    }
    if (!tables.TranslateText(static_cast<const char16_t*>(nullptr)).empty())
        __builtin_trap();
    return 0;
}
