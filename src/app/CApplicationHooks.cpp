/*
 * Default failure display: with no window framework, the already translated start-up failure text
 * is written to standard error as UTF-8.
 */
#include "app/CApplicationHooks.h"

#include <cstdio>

#include "platform/TextConversion.h"

namespace lumicord {

void CApplicationHooks::ShowStartupFailure(CApplicationApp& app, const std::u16string& text) {
    (void)app;
    std::fprintf(stderr, "%s\n", Utf16ToUtf8(text).c_str());
}

} // namespace lumicord
