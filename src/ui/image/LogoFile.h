// Logo files as the crop dialog reads and writes them, for callers without a Qt application
// object (the command-line tool). No Qt types in this header.
#pragma once

#include "platform/LocalClock.h"

#include <optional>
#include <string>

namespace lumicord {

struct LogoSize {
    int width = 0;
    int height = 0;
};

// The size of the image at `path` as the crop dialog loads it; nullopt when it cannot be loaded.
std::optional<LogoSize> LogoImageSize(const std::string& path);

// The crop the dialog gives when opened on `path` and applied at once (frame centred, scale 1.0),
// saved as the dialog saves it, at dataDirectory + "ModifyPicture/<stem>-hh-mm-ss<ext>"
// (dataDirectory ends in '/'); the path written, or empty with `error` naming the path and reason.
std::string SaveCenteredLogoCrop(const std::string& path, const std::string& dataDirectory,
                                 const LocalTime& now, std::string& error);

} // namespace lumicord
