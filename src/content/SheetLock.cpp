/*
 * Blocks until a spreadsheet lock file is gone by watching its folder with inotify and, for a lock
 * naming this host, the process descriptors of this user's owner processes. WaitForLockFileGone
 * loops: it checks whether the file exists, picks a timeout, gathers descriptors, polls, closes
 * the process descriptors, drains the inotify queue and checks again. If the lock names this host
 * and none of its owners is running, the lock is taken as stale and the wait ends.
 */
#include "content/SheetLock.h"

#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumicord {
namespace {

std::string ReadSmallFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // At most 4096 bytes are read; if the file cannot be opened, gcount is 0 and the result is
    // empty.
    std::string text(4096, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return text;
}

std::string ThisHost() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

// The processes of this user whose name is one of `names`.
std::vector<pid_t> RunningOwners(const std::vector<std::string>& names) {
    std::vector<pid_t> pids;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return pids;
    const uid_t me = getuid();
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Only all-digit entry names are processes; strtol stops at the first non-digit, so "self"
        // or "12x" are skipped.
        if (pid <= 0 || *end != '\0')
            continue;
        const std::string dir = std::string("/proc/") + entry->d_name;
        struct stat info {};
        // The owner of the /proc directory is compared with the real user id, so only this user's
        // processes count.
        if (stat(dir.c_str(), &info) != 0 || info.st_uid != me)
            continue;
        std::string comm = ReadSmallFile(dir + "/comm");
        while (!comm.empty() && comm.back() == '\n')
            comm.pop_back();
        // The kernel keeps the first 15 bytes of a process name.
        const bool named = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return !comm.empty() && name.substr(0, 15) == comm;
        });
        if (named)
            pids.push_back(static_cast<pid_t>(pid));
    }
    closedir(proc);
    return pids;
}

// A descriptor that becomes readable when `pid` ends (the system call: this C library's header
// for it lacks C linkage).
int OpenProcessDescriptor(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0U));
}

} // namespace

std::vector<std::string> DefaultLockOwnerNames() {
    return {"soffice.bin"};
}

std::string LockFileHost(const std::string& text) {
    // Only the text before the first ';' or line feed is split on commas, and the third field is
    // returned: "n,u,host,d,url;" gives "host", while "n,u" gives empty because the third getline
    // fails.
    std::stringstream fields(text.substr(0, text.find_first_of(";\n")));
    std::string field;
    for (int i = 0; i < 3; ++i)
        if (!std::getline(fields, field, ','))
            return {};
    return field;
}

void WaitForLockFileGone(const std::string& lockPath, std::chrono::milliseconds appears,
                         const std::vector<std::string>& ownerNames) {
    namespace fs = std::filesystem;
    const std::string dir = fs::path(lockPath).parent_path().string();
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0)
        return;
    // The folder is watched rather than the file, so the lock's creation and removal are both
    // seen; an empty parent path means the current directory.
    if (inotify_add_watch(watch, dir.empty() ? "." : dir.c_str(),
                          IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF |
                              IN_CLOSE_WRITE | IN_MODIFY) < 0) {
        close(watch);
        return;
    }
    const std::string host = ThisHost();
    const auto deadline = std::chrono::steady_clock::now() + appears;
    bool seen = false;
    for (;;) {
        std::error_code error;
        const bool exists = fs::exists(lockPath, error);
        // seen latches once the file has existed, so the loop ends only on a removal after an
        // appearance, on a stale lock, or on the deadline.
        seen = seen || exists;
        if (!exists && seen)
            break;
        int timeout = -1;
        // Until the lock appears, poll is limited to what is left of `appears`; once it has been
        // seen, poll waits without limit for a folder event or an owner's end.
        if (!seen) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            timeout = static_cast<int>(left.count());
        }
        std::vector<pollfd> fds{{watch, POLLIN, 0}};
        bool ownerGone = false;
        // The lock text is read again each round, so a lock rewritten with another host is treated
        // by its new contents.
        if (exists && !host.empty() && LockFileHost(ReadSmallFile(lockPath)) == host) {
            const std::vector<pid_t> owners = RunningOwners(ownerNames);
            if (owners.empty())
                break; // left behind by an instance that is gone
            for (const pid_t owner : owners) {
                const int descriptor = OpenProcessDescriptor(owner);
                if (descriptor >= 0)
                    fds.push_back({descriptor, POLLIN, 0});
                else
                    ownerGone = true; // ended between the scan and here: look again
            }
        }
        // ownerGone skips the poll so the owner scan runs again at once; fds[0] is the inotify
        // descriptor, and the process descriptors after it are closed every round.
        const int ready = ownerGone ? 0 : poll(fds.data(), fds.size(), timeout);
        for (std::size_t i = 1; i < fds.size(); ++i)
            close(fds[i].fd);
        // An interrupted poll just goes round again; any other poll failure ends the wait.
        if (ready < 0 && errno != EINTR)
            break;
        char events[4096];
        // The non-blocking inotify queue is emptied so that the next poll wakes only on new
        // events.
        while (read(watch, events, sizeof events) > 0) {
        }
    }
    close(watch);
}

} // namespace lumicord
