// The name under which a cropped logo is saved: "ModifyPicture/<stem>-hh-mm-ss<extension>".
#pragma once

#include "platform/LocalClock.h"

#include <string>

namespace lumicord {

// The file-name part of `path`: everything after its last '/'.
std::string FileNamePart(const std::string& path);

// `fileName` split at its FIRST full stop: "logo.old.png" gives "logo" and ".old.png". A name
// without a full stop is all stem, with an empty extension.
struct SplitFileName {
    std::string stem;
    std::string extension;
};
SplitFileName SplitAtFirstFullStop(const std::string& fileName);

// "ModifyPicture/<stem>-hh-mm-ss<extension>" for the file-name part of `inputPath`, relative to
// the data folder.
std::string LogoOutputName(const std::string& inputPath, const LocalTime& now);

} // namespace lumicord
