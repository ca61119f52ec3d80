// Checks the daily log files of a data folder after a run that may have been killed: every line
// must be the header, the blank line after a record, or a whole record.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumicord::testing {

struct LogCheck {
    int success = 0; // records in the Success.txt files
    int fail = 0;    // records in the other files
    std::vector<std::string> faults;
};

// Records of one daily log file; adds a fault for each torn line and for a file that ends
// inside a line.
int CheckLogFile(const std::filesystem::path& path, std::vector<std::string>& faults);

// Every file of every day under `logFolder` (the data folder's Log/).
LogCheck CheckLogs(const std::filesystem::path& logFolder);

} // namespace lumicord::testing
