// Fuzz target: any bytes as a JSON source configuration, read for its summary and, when it is
// accepted, rewritten with a row taken from the input. An accepted file must rewrite, and the
// rewritten file must be accepted again with as many WAN entries; a refused one must say why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "FuzzRow.h"
#include "content/JsonConfig.h"

using namespace lumicord;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RowInput input;
    if (!fuzz::SplitRowInput(data, size, input))
        return 0;
    const std::string source = fuzz::WriteScratch("source.json", input.file);
    config_value_stu summary{};
    std::string error;
    if (!ReadJsonSummary(error, summary, source)) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    if (!fuzz::Terminated(summary) || summary.wanCount < 0 || summary.wanCount > kMaxWanEntries)
        __builtin_trap();

    const std::string output = fuzz::WriteScratch("device.json", input.file);
    if (!RewriteJson(error, input.row, input.columns, output))
        __builtin_trap();
    // The rewrite changes no table's size. It may turn a setting that was not text into text
    // (a number where the SSID belongs, given a column), so which radios read back may differ.
    config_value_stu again{};
    if (!ReadJsonSummary(error, again, output) || !fuzz::Terminated(again) ||
        again.wanCount != summary.wanCount)
        __builtin_trap();
    return 0;
}
