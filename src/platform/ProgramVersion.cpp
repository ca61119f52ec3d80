#include "platform/ProgramVersion.h"

namespace lumicord {

// Returns LUMICORD_VERSION, a macro the build must define.
const char* ProgramVersion() {
    return LUMICORD_VERSION;
}

} // namespace lumicord
