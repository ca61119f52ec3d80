/*
 * Finds a fixed-width field's text with memchr bounded by the width, so a field with no NUL is
 * never read past its end.
 */
#include "platform/FixedField.h"

#include <cstring>

namespace lumicord {

std::string_view FieldText(const char* field, std::size_t width) {
    const auto* nul = static_cast<const char*>(std::memchr(field, 0, width));
    return std::string_view(field, nul ? static_cast<std::size_t>(nul - field) : width);
}

} // namespace lumicord
