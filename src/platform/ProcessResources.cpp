#include "platform/ProcessResources.h"

#include <cstddef>
#include <dirent.h>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator interface (its header does not ship with every compiler package).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cstdio>
#include <cstring>

namespace lumicord {
namespace {

// Entries of a /proc folder other than "." and ".."; -1 when it cannot be listed. `listing`
// counts the descriptor the listing itself holds open.
int CountEntries(const char* folder, bool listing) {
    DIR* dir = opendir(folder);
    if (dir == nullptr)
        return -1;
    int count = 0;
    while (const dirent* entry = readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            ++count;
    closedir(dir);
    return listing ? count - 1 : count;
}

// In use, not merely held: memory the allocator keeps for reuse is resident but no leak. A
// sanitizer build has an allocator of its own, which mallinfo2 does not see.
long HeapKiB() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
#endif
}

long ResidentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status == nullptr)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1)
            break;
    std::fclose(status);
    return kib;
}

} // namespace

ProcessResources ReadProcessResources() {
    ProcessResources resources;
    resources.residentKiB = ResidentKiB();
    resources.heapKiB = HeapKiB();
    resources.descriptors = CountEntries("/proc/self/fd", true);
    resources.threads = CountEntries("/proc/self/task", false);
    return resources;
}

} // namespace lumicord
