// The program's version, as the build gives it (the project version in the top CMakeLists.txt).
#pragma once

namespace lumicord {

// "1.0" and the like.
const char* ProgramVersion();

} // namespace lumicord
