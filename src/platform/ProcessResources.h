// What the running process holds of the system: resident memory, open descriptors, threads.
// Read from /proc/self, for a long-running tool to report after each batch.
#pragma once

namespace lumicord {

struct ProcessResources {
    long residentKiB = -1; // VmRSS; -1 when it could not be read
    long heapKiB = -1;     // bytes the allocator has handed out and not had back
    int descriptors = -1;  // entries of /proc/self/fd, without the one used to list them
    int threads = -1;      // entries of /proc/self/task
};

ProcessResources ReadProcessResources();

} // namespace lumicord
