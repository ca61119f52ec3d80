/*
 * Keeps one copy of the program per user with flock on a lock file. RuntimeFolder picks
 * $XDG_RUNTIME_DIR or a checked per-user temp folder. The constructor opens and locks <name>.lock
 * there and keeps the descriptor, and the destructor's close releases the lock. LockPath only
 * computes the path.
 */
#include "platform/SingleInstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumicord {
namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// <temp dir>/lumicord-<uid>/, made 0700 when missing. In a shared temp folder anyone may have
// made that name first: it is used only when it is a real folder of this user that nobody else
// may write into.
std::string PerUserTempFolder(std::string& error) {
    std::error_code ignored;
    const std::string folder = WithSlash(std::filesystem::temp_directory_path(ignored).string()) +
                               "lumicord-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make the lock folder " + folder + ": " + std::strerror(errno);
        return {};
    }
    struct stat st {};
    // Uses lstat rather than stat, so that a link planted under the name is seen as a link instead
    // of being followed.
    if (::lstat(folder.c_str(), &st) != 0) {
        error = "cannot use the lock folder " + folder + ": " + std::strerror(errno);
        return {};
    }
    if (S_ISLNK(st.st_mode))
        error = "the lock folder " + folder + " is a symbolic link";
    else if (!S_ISDIR(st.st_mode))
        error = "the lock folder " + folder + " is not a folder";
    else if (st.st_uid != ::geteuid())
        error = "the lock folder " + folder + " belongs to another user (uid " +
                std::to_string(st.st_uid) + ")";
    else if ((st.st_mode & 022) != 0)
        error = "the lock folder " + folder + " may be written by other users";
    return error.empty() ? folder + "/" : std::string();
}

} // namespace

std::string CSingleInstanceLock::RuntimeFolder(std::string& error) {
    // Cleared first because PerUserTempFolder reports success by leaving `error` empty.
    error.clear();
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return WithSlash(runtime);
    return PerUserTempFolder(error);
}

std::string CSingleInstanceLock::LockPath(const std::string& name) {
    std::string error;
    const std::string folder = RuntimeFolder(error);
    return folder.empty() ? std::string() : folder + name + ".lock";
}

CSingleInstanceLock::CSingleInstanceLock(const std::string& name) {
    const std::string folder = RuntimeFolder(m_error);
    if (folder.empty())
        return;
    m_path = folder + name + ".lock";
    // O_NOFOLLOW refuses a lock file that is a symbolic link.
    const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = "cannot open the lock file " + m_path + ": " + std::strerror(errno);
        return;
    }
    // LOCK_NB returns at once when the lock is held. That case leaves m_error empty, so Acquired()
    // is false with no error.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            m_error = "cannot lock " + m_path + ": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    // Kept open, because closing the descriptor would drop the lock.
    m_fd = fd;
}

CSingleInstanceLock::~CSingleInstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace lumicord
