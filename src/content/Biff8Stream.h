// The BIFF8 record stream ("Workbook" stream) of a workbook of string cells: globals with the
// fonts, cell formats, shared string table and sheet directory, then one substream per sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/XlsBook.h"

namespace lumicord {

std::vector<std::uint8_t> BuildBiff8Stream(const XlsBook& book);

// The SST record of `strings` (with `total` cell references) and its CONTINUE records, as
// whole records of a stream; strings of characters below U+0100 take one byte a character.
std::vector<std::uint8_t> SharedStringRecords(const std::vector<std::u16string>& strings,
                                              std::uint32_t total);

} // namespace lumicord
