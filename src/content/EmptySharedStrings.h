// libfreexl refuses a workbook whose shared string table holds an empty string, which is how
// Perl's Spreadsheet::WriteExcel (and other writers) store a cell cleared to "". Such a
// workbook stream is laid out again before libfreexl reads it.
#pragma once

#include <cstdint>
#include <vector>

namespace lumicord {

// When the SST of the BIFF8 record stream `stream` holds an empty string, `out` becomes the
// same stream with each empty string stored as one space, the cells that show an empty string
// left out (an empty cell is no cell), no EXTSST, and the sheet directory's offsets moved to
// match. False (and `out` untouched) when there is no empty string or the table cannot be
// walked.
bool WithoutEmptySharedStrings(const std::vector<std::uint8_t>& stream,
                               std::vector<std::uint8_t>& out);

} // namespace lumicord
