/*
 * Builds the save name for a cropped logo by splitting the input's file-name part at its first
 * full stop and putting the local time as "-hh-mm-ss" between stem and extension.
 */
#include "content/LogoOutputName.h"

#include <cstdio>

namespace lumicord {

std::string FileNamePart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

SplitFileName SplitAtFirstFullStop(const std::string& fileName) {
    const auto stop = fileName.find('.');
    if (stop == std::string::npos) {
        return SplitFileName{fileName, {}};
    }
    return SplitFileName{fileName.substr(0, stop), fileName.substr(stop)};
}

std::string LogoOutputName(const std::string& inputPath, const LocalTime& now) {
    const SplitFileName parts = SplitAtFirstFullStop(FileNamePart(inputPath));
    char time[16];
    // Each field is taken modulo 100 to keep it to two digits, so 9:05:03 gives "-09-05-03" and
    // "logo.png" becomes "ModifyPicture/logo-09-05-03.png".
    std::snprintf(time, sizeof time, "-%02d-%02d-%02d", now.hour % 100, now.minute % 100,
                  now.second % 100);
    return "ModifyPicture/" + parts.stem + time + parts.extension;
}

} // namespace lumicord
