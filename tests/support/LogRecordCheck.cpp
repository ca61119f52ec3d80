/*
 * Scans daily log files line by line and counts whole records. It collects a fault for each line
 * that is neither a record, the header nor a lone carriage return, and for a file whose last byte
 * is not a newline. CheckLogs walks every day folder and adds each file's count to success for
 * Success.txt, otherwise to fail.
 */
#include "LogRecordCheck.h"

#include <fstream>
#include <iterator>
#include <regex>

namespace lumicord::testing {

namespace fs = std::filesystem;

int CheckLogFile(const fs::path& path, std::vector<std::string>& faults) {
    static const std::regex record(
        "[0-9A-F]{2}(:[0-9A-F]{2}){5}\t(PARA_DATA|LOG_DATA|JSON_CMD_DATA)\t"
        "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    std::ifstream in(path, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    if (!text.empty() && text.back() != '\n')
        faults.push_back(path.string() + ": ends inside a line");
    int records = 0;
    std::size_t start = 0;
    // A partial line after the last newline is never matched here; the end-of-file check above
    // reports it once.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (std::regex_match(line, record))
            ++records;
        else if (line != "MAC\t\t\tType\t\tDate" && line != "\r")
            faults.push_back(path.string() + ": torn line \"" + line + "\"");
    }
    return records;
}

LogCheck CheckLogs(const fs::path& logFolder) {
    LogCheck check;
    std::error_code error;
    // With an error_code, an unreadable folder yields no entries instead of throwing.
    for (const auto& day : fs::directory_iterator(logFolder, error))
        for (const auto& file : fs::directory_iterator(day.path(), error)) {
            const int records = CheckLogFile(file.path(), check.faults);
            (file.path().filename() == "Success.txt" ? check.success : check.fail) += records;
        }
    return check;
}

} // namespace lumicord::testing
