/*
 * Picks where the program writes and makes that folder ready. ChooseDataFolder tries the program
 * directory, then $XDG_DATA_HOME, then the home folder, reading both from a DataFolderEnvironment
 * that FromProcess fills. PrepareDataFolder then makes the folder and each working subfolder, and
 * outside the program directory it makes a first copy of the template file. OpenDataFolder runs
 * the two in that order. A failure ends the preparation at once and reports the path that failed
 * together with the system's reason.
 */
#include "platform/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/FileBytes.h"
#include "platform/IniFile.h"
#include "platform/InstalledProgram.h"

namespace lumicord {
namespace {

// Adds a trailing '/' unless one is there, so an empty path becomes "/".
std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string Reason(int error) {
    return std::strerror(error);
}

// Makes `path` and each missing parent with `mode`; an existing folder is kept as it is.
bool MakeFolder(const std::string& path, mode_t mode, std::string& failedPath,
                std::string& reason) {
    // Walks the prefixes that end before each '/', skipping a leading one: for "/a/b/" it makes
    // "/a" and then "/a/b", and stops because the '/' at index 4 is the last character.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), mode) != 0) {
            const int error = errno;
            struct stat st {};
            // EEXIST counts as success only when the path is a folder; a file in its place is
            // reported as ENOTDIR.
            if (error != EEXIST || ::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                failedPath = part;
                reason = error == EEXIST ? Reason(ENOTDIR) : Reason(error);
                return false;
            }
        }
        if (end == std::string::npos || end + 1 >= path.size())
            return true;
    }
}

// Writes `bytes` to `path` unless it exists: the user's file is never replaced.
bool CreateOnce(const std::string& path, const std::string& bytes, std::string& reason) {
    // O_EXCL makes the existence check and the creation a single step, so an existing file is left
    // untouched and counts as success.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return true;
        reason = Reason(errno);
        return false;
    }
    if (!WriteAll(fd, bytes)) {
        reason = Reason(errno);
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

DataFolderEnvironment DataFolderEnvironment::FromProcess() {
    DataFolderEnvironment env;
    if (const char* value = std::getenv("XDG_DATA_HOME"))
        env.xdgDataHome = value;
    // An empty $HOME is treated as unset and falls back to the password database; if that lookup
    // fails, home stays empty and no data folder can be chosen.
    if (const char* value = std::getenv("HOME"); value && *value) {
        env.home = value;
    } else {
        std::vector<char> buffer(16384);
        struct passwd entry {};
        struct passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr)
            env.home = found->pw_dir;
    }
    return env;
}

std::string ChooseDataFolder(const std::string& programDirectory,
                             const DataFolderEnvironment& env) {
    // An installed program is never written to, not even by root: a purge leaves nothing behind.
    if (!IsInstalledProgram(programDirectory) && ::access(programDirectory.c_str(), W_OK) == 0)
        return WithSlash(programDirectory);
    // A relative $XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    if (!env.xdgDataHome.empty() && env.xdgDataHome.front() == '/')
        return WithSlash(env.xdgDataHome) + "lumicord/";
    if (!env.home.empty() && env.home.front() == '/')
        return WithSlash(env.home) + ".local/share/lumicord/";
    return {};
}

DataFolderResult PrepareDataFolder(const std::string& dataFolder,
                                   const std::string& programDirectory) {
    DataFolderResult result{dataFolder, {}};
    if (dataFolder.empty()) {
        result.error = "no home folder (neither XDG_DATA_HOME nor HOME is set)";
        return result;
    }
    std::string failed;
    if (!MakeFolder(dataFolder, 0700, failed, result.error)) {
        result.folder = failed;
        return result;
    }
    for (const char* sub : kDataSubfolders) {
        if (!MakeFolder(dataFolder + sub, 0755, failed, result.error)) {
            result.folder = failed;
            return result;
        }
    }
    // When the data folder is the program directory the template is already in place, and it would
    // otherwise be read and created at the same path. A missing template is read as empty and
    // still gives an empty file.
    if (WithSlash(dataFolder) != WithSlash(programDirectory)) {
        const std::string target = dataFolder + kTemplateFileName;
        if (!CreateOnce(
                target,
                ReadRegularFile(programDirectory + kTemplateFileName, CIniFile::kMaxFileBytes),
                result.error)) {
            result.folder = target;
            return result;
        }
    }
    return result;
}

DataFolderResult OpenDataFolder(const std::string& programDirectory) {
    return PrepareDataFolder(
        ChooseDataFolder(programDirectory, DataFolderEnvironment::FromProcess()), programDirectory);
}

} // namespace lumicord
