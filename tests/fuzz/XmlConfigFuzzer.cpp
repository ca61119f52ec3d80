// Fuzz target: any bytes as an XML source configuration, read for its summary and rewritten
// with a row taken from the input. Every source line must give exactly one output line, the
// summary must hold terminated texts and a count the record has room for, and the rewritten
// file must read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "FuzzRow.h"
#include "content/XmlConfig.h"

using namespace lumicord;

namespace {

// Lines as the configuration reader counts them: LF ends a line, a last line may lack it.
std::size_t LineCount(std::string_view text) {
    std::size_t lines = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        ++lines;
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RowInput input;
    if (!fuzz::SplitRowInput(data, size, input))
        return 0;
    const std::string source = fuzz::WriteScratch("source.xml", input.file);
    config_value_stu summary{};
    if (!ReadXmlSummary(summary, source))
        __builtin_trap();
    if (!fuzz::Terminated(summary) || summary.wanCount < 0 || summary.wanCount > kMaxWanEntries)
        __builtin_trap();

    const std::string output = fuzz::ScratchFolder() + "device.xml";
    if (!RewriteXml(input.row, input.has5g, input.columns, source, output))
        __builtin_trap();
    const std::string written = fuzz::ReadScratch(output);
    if (LineCount(written) != LineCount(input.file))
        __builtin_trap();
    config_value_stu again{};
    if (!ReadXmlSummary(again, output) || !fuzz::Terminated(again))
        __builtin_trap();
    return 0;
}
