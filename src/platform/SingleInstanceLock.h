// Per-user guard that keeps a second copy of the program from running for the same user.
#pragma once

#include <string>

namespace lumicord {

// The lock the desktop program and the command-line tool share: one of them runs at a time.
constexpr const char* kInstanceMutexName = "Brimla_Lumicord";

// An advisory lock (flock) on <name>.lock in the user's runtime folder: $XDG_RUNTIME_DIR, or
// without it <temp dir>/lumicord-<uid>/, made 0700. Another user's lock never blocks this one.
// The lock is held for as long as the object lives; the system drops it when the process ends.
class CSingleInstanceLock {
public:
    explicit CSingleInstanceLock(const std::string& name);
    ~CSingleInstanceLock();
    CSingleInstanceLock(const CSingleInstanceLock&) = delete;
    CSingleInstanceLock& operator=(const CSingleInstanceLock&) = delete;

    // False when another holder (in this or another process) already has the lock, or when
    // the lock file could not be used (then Error() says why).
    bool Acquired() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }
    // Empty unless the lock could not be tried: "the lock folder PATH is a symbolic link", ...
    const std::string& Error() const { return m_error; }

    // The runtime folder, ending in '/', made when it is the per-user temp folder; empty with
    // `error` set when that folder is unsafe (a link, another user's, open to others).
    static std::string RuntimeFolder(std::string& error);
    // Where the lock file of `name` lives (empty when the folder is refused).
    static std::string LockPath(const std::string& name);

private:
    std::string m_path;
    std::string m_error;
    int m_fd = -1;
};

} // namespace lumicord
