/*
 * Opens the device sheet with the desktop's default .xls application. xdg-mime names a desktop
 * entry, whose Exec line is split into arguments with the sheet path. The launcher is spawned and
 * waited for, and then the lock file beside the sheet is waited for. OpenDeviceSheet wraps any
 * opener and adds the standard failure text.
 */
#include "content/SheetOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/LanguageTables.h"
#include "platform/TextConversion.h"

extern char** environ;

namespace lumicord {
namespace {

constexpr const char* kOpenFailed = "Open excel fail!";
constexpr const char* kXlsMimeType = "application/vnd.ms-excel";

// Runs `args` and waits for it; its standard output when `output` is given.
bool Run(const std::vector<std::string>& args, std::string* output) {
    // The argv pointers point into `args`, which lives until the spawned child has been waited
    // for.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    // The pipe is made only when output is wanted; O_CLOEXEC keeps both ends out of the child
    // except the copy dup2'ed onto its stdout.
    if (output != nullptr && pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != nullptr)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output != nullptr) {
        // The parent's write end must be closed before reading, or read would never see end of
        // file after the child exits.
        close(pipeFds[1]);
        if (spawned == 0) {
            char buffer[4096];
            ssize_t got = 0;
            // Reading goes on to end of file past 64 KiB and only the appending stops, so the
            // child never blocks on a full pipe.
            while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0 ||
                   (got < 0 && errno == EINTR))
                if (got > 0 && output->size() < 65536)
                    output->append(buffer, static_cast<std::size_t>(got));
        }
        close(pipeFds[0]);
    }
    if (spawned != 0)
        return false;
    int status = 0;
    // waitpid is retried when interrupted; success needs a normal exit with status 0.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Trim(std::string text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start]))
        ++start;
    return text.substr(start);
}

// The desktop entry `name` in the XDG data directories.
std::string FindDesktopEntry(const std::string& name) {
    std::vector<std::string> dirs;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home != nullptr && *home != '\0')
        dirs.push_back(home);
    else if (const char* user = std::getenv("HOME"))
        dirs.push_back(std::string(user) + "/.local/share");
    const char* data = std::getenv("XDG_DATA_DIRS");
    // The XDG defaults apply when the variables are unset or empty; the user's data directory is
    // searched first, and the first one holding applications/<name> wins.
    std::stringstream list(data != nullptr && *data != '\0' ? data : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');)
        if (!dir.empty())
            dirs.push_back(dir);
    for (const std::string& dir : dirs) {
        const std::string path = dir + "/applications/" + name;
        if (std::filesystem::is_regular_file(path))
            return path;
    }
    return {};
}

std::string ExecOfEntry(const std::string& entryPath) {
    std::ifstream file(entryPath);
    bool inEntry = false;
    for (std::string line; std::getline(file, line);) {
        line = Trim(line);
        // Exec is taken only from the [Desktop Entry] group; every section header turns inEntry on
        // or off, so Exec lines in other groups are ignored.
        if (!line.empty() && line[0] == '[')
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.rfind("Exec=", 0) == 0)
            return line.substr(5);
    }
    return {};
}

// "<application> exited with status N." or "<application> was ended by signal N.", translated.
std::string LauncherFailedNote(const std::string& application, int status) {
    const bool signalled = WIFSIGNALED(status);
    std::u16string note =
        TranslateText(signalled ? u"%s was ended by signal %d." : u"%s exited with status %d.");
    const std::string number = std::to_string(signalled ? WTERMSIG(status) : WEXITSTATUS(status));
    // %d is replaced before %s, so a "%d" inside the application name is left as it is.
    if (const std::size_t at = note.find(u"%d"); at != std::u16string::npos)
        note.replace(at, 2, Utf8ToUtf16(number));
    if (const std::size_t at = note.find(u"%s"); at != std::u16string::npos)
        note.replace(at, 2, Utf8ToUtf16(application));
    return Utf16ToUtf8(note);
}

} // namespace

std::vector<std::string> DesktopExecArguments(const std::string& exec, const std::string& path) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false, quoted = false, placed = false;
    // Double quotes group spaces and allow backslash escapes, and unquoted blanks end an argument.
    // %f, %F, %u and %U put `path` into the current argument. For example, "soffice --calc %U"
    // gives {"soffice", "--calc", path}, and "app \"a b\"" gives {"app", "a b", path}.
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted && c == '\\' && i + 1 < exec.size()) {
            current += exec[++i];
        } else if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            // An empty quoted pair ("") still makes an empty argument here; at the end of the line
            // an empty one is dropped.
            if (inArgument)
                args.push_back(current);
            current.clear();
            inArgument = false;
        } else if (c == '%' && i + 1 < exec.size()) {
            const char code = exec[++i];
            // Field codes other than the file ones (%i, %c, %k, ...) expand to nothing.
            if (code == '%') {
                current += '%';
                inArgument = true;
            } else if (code == 'f' || code == 'F' || code == 'u' || code == 'U') {
                current += path;
                placed = true;
                inArgument = true;
            }
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument && !current.empty())
        args.push_back(current);
    // An Exec line without a file code gets the path as its last argument.
    if (!placed && !args.empty())
        args.push_back(path);
    return args;
}

bool OpenWithDesktopApplication(const std::string& path, std::string& note,
                                const DesktopOpenerOptions& options) {
    std::string desktopName;
    // A failing xdg-mime or a blank answer is a failed open with the fixed message.
    if (!Run({"xdg-mime", "query", "default", kXlsMimeType}, &desktopName) ||
        Trim(desktopName).empty()) {
        note = kOpenFailed;
        return false;
    }
    const std::string entry = FindDesktopEntry(Trim(desktopName));
    const std::vector<std::string> args =
        entry.empty() ? std::vector<std::string>{} : DesktopExecArguments(ExecOfEntry(entry), path);
    if (args.empty()) {
        note = kOpenFailed;
        return false;
    }
    // The launcher's run time is measured from just before the spawn, for the quickExit test
    // below.
    const auto started = std::chrono::steady_clock::now();
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        note = kOpenFailed;
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A signal or a non-zero status is reported with only the executable's file name, so
    // "/usr/bin/libreoffice" gives "libreoffice".
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // A lock file it may have left has no owner: it is not waited for.
        note = LauncherFailedNote(std::filesystem::path(args[0]).filename().string(), status);
        return false;
    }
    const std::filesystem::path sheet(path);
    // For "/data/dev.xls" the lock is "/data/.~lock.dev.xls#".
    const std::string lock =
        (sheet.parent_path() / (".~lock." + sheet.filename().string() + "#")).string();
    // Only a launcher that returned within quickExit is given lockAppears for the lock to appear;
    // otherwise the window is zero, and the wait ends at once unless the lock already exists.
    const bool quick = std::chrono::steady_clock::now() - started < options.quickExit;
    WaitForLockFileGone(lock, quick ? options.lockAppears : std::chrono::milliseconds(0),
                        options.lockOwnerNames);
    return true;
}

bool OpenDeviceSheet(const std::string& sheetPath, const SheetOpener& opener, std::string& note) {
    std::string own;
    if (opener && opener(sheetPath, own))
        return true;
    // If the opener sets "X" the note is "X\nUnable to open excel file!"; an empty or absent
    // opener gives the plain message.
    note = own.empty() ? "Unable to open excel file!" : own + "\nUnable to open excel file!";
    return false;
}

} // namespace lumicord
