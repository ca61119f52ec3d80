// Texts in the fixed-width fields of records and frames (device records, spreadsheet rows, link
// frames): a field holds its text up to the first NUL, or fills its whole width without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumicord {

// The text of a fixed-width field: up to its first NUL, or its whole width.
std::string_view FieldText(const char* field, std::size_t width);

inline std::string_view FieldText(const std::uint8_t* field, std::size_t width) {
    return FieldText(reinterpret_cast<const char*>(field), width);
}

template <std::size_t N> std::string_view FieldText(const char (&field)[N]) {
    return FieldText(field, N);
}

} // namespace lumicord
