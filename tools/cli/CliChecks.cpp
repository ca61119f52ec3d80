/*
 * Runs the checks that come before a command. First the files named on the line, then the
 * command's own pre-scan refusals, then the adapter and its capture device. Each refusal is
 * printed as one line on err and mapped to an exit code. ShownArgument limits and cleans every
 * argument that a message echoes. The file checks use stat, open and access on the paths as they
 * stand at check time, and nothing is created.
 */
#include "CliChecks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "CliAntiTheft.h"
#include "CliCustomize.h"
#include "link/AcTransmitManage.h"
#include "link/LocalAdapter.h"
#include "platform/CaptureRights.h"
#include "platform/FixedField.h"
#include "platform/InstalledProgram.h"
#include "platform/ProgramDirectory.h"
#include "platform/TextConversion.h"

namespace lumicord::cli {
namespace {

// Callers pass errno straight after the failing call, before anything else can change it.
std::string SystemReason(int error) {
    return std::strerror(error);
}

// Whether the command looks for devices on an adapter.
bool Scans(const CliOptions& o) {
    switch (o.command) {
    case CliCommand::Scan:
    case CliCommand::Send:
    case CliCommand::AntiTheft:
    case CliCommand::Customize:
        return true;
    // Sheet scans only when -i was given.
    case CliCommand::Sheet:
        return !o.adapter.empty();
    default:
        return false;
    }
}

// The path of the running program is read from /proc/self/exe and goes into the capture-rights
// message. When the link cannot be read, the plain program name is used instead.
std::string ExecutablePath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("lumicord-cli") : path.string();
}

// The folder flag picks the directory rules (configs' --out) over the file rules (sheet's --out).
bool CheckOutput(const char* option, const std::string& path, bool folder, std::FILE* err) {
    const std::string problem = folder ? OutputFolderProblem(path) : OutputFileProblem(path);
    if (problem.empty())
        return true;
    std::fprintf(err, "%s %s: %s\n", option, ShownArgument(path).c_str(), problem.c_str());
    return false;
}

} // namespace

// Both the interface name and the display text, converted to UTF-8, are compared exactly; either
// match counts.
bool IsAdapterNamed(const local_adapter_stu& adapter, const std::string& wanted) {
    return std::string(FieldText(adapter.adapter_name)) == wanted ||
           Utf16ToUtf8(AdapterDisplayText(adapter)) == wanted;
}

std::string ShownArgument(const std::string& argument) {
    std::string shown;
    std::size_t characters = 0;
    // Characters are counted, not bytes: a byte starts a character unless its top two bits are 10.
    // When the start of character 61 is reached, the 60 kept characters get "...". A multi-byte
    // character is never cut in half, because its continuation bytes are copied with it.
    for (std::size_t i = 0; i < argument.size(); ++i) {
        const auto byte = static_cast<unsigned char>(argument[i]);
        const bool starts = (byte & 0xC0) != 0x80; // not a UTF-8 continuation byte
        if (starts && characters++ == kShownArgumentLength)
            return shown + "...";
        // Bytes below 0x20 and DEL become '?'. Bytes of 0x80 and above pass unchanged, so UTF-8
        // text shows as given.
        shown += byte < 0x20 || byte == 0x7F ? '?' : argument[i];
    }
    return shown;
}

// The order is existence, type, readability by opening once, then size. So an empty file that
// cannot be opened reports "cannot be read", not "is empty".
std::string InputFileProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? "no such file" : "cannot be read (" + SystemReason(errno) + ")";
    if (S_ISDIR(st.st_mode))
        return "is a folder, not a file";
    if (!S_ISREG(st.st_mode))
        return "is not a regular file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "cannot be read (" + SystemReason(errno) + ")";
    ::close(fd);
    if (st.st_size == 0)
        return "is empty";
    return {};
}

// An existing path must be a writable regular file. A new one needs an existing folder that allows
// writing and searching.
std::string OutputFileProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return "is a folder, not a file";
        if (!S_ISREG(st.st_mode))
            return "is not a regular file";
        if (::access(path.c_str(), W_OK) != 0)
            return "cannot be written (" + SystemReason(errno) + ")";
        return {};
    }
    if (errno != ENOENT)
        return "cannot be written (" + SystemReason(errno) + ")";
    // Chosen, not assigned over: gcc 12 at -O3 misreads `parent = "."` as an overlapping copy.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const std::string parent = folder.empty() ? std::string(".") : folder;
    // A failed stat and a parent that is not a folder give the same message.
    if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "its folder " + ShownArgument(parent) + " does not exist";
    if (::access(parent.c_str(), W_OK | X_OK) != 0)
        return "cannot be written in its folder (" + SystemReason(errno) + ")";
    return {};
}

// The folder must already exist; it is not created.
std::string OutputFolderProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? "no such folder"
                               : "cannot be written into (" + SystemReason(errno) + ")";
    if (!S_ISDIR(st.st_mode))
        return "is not a folder";
    if (::access(path.c_str(), W_OK | X_OK) != 0)
        return "cannot be written into (" + SystemReason(errno) + ")";
    return {};
}

bool CheckInputFile(const char* option, const std::string& path, std::FILE* err) {
    const std::string problem = InputFileProblem(path);
    if (problem.empty())
        return true;
    std::fprintf(err, "%s %s: %s\n", option, ShownArgument(path).c_str(), problem.c_str());
    return false;
}

// Inputs are checked in the order --logo, --config, --sheet, and checking stops at the first one
// refused. An empty path, meaning the option was not given, is skipped.
int CheckFiles(const CliOptions& o, std::FILE* err) {
    const struct {
        const char* option;
        const std::string& path;
    } inputs[] = {{"--logo", o.logoPath}, {"--config", o.configPath}, {"--sheet", o.sheetPath}};
    for (const auto& input : inputs)
        if (!input.path.empty() && !CheckInputFile(input.option, input.path, err))
            return ExitUsage;
    // sheet writes the file --out names, configs writes into the folder.
    if (!o.outPath.empty() &&
        !CheckOutput("--out", o.outPath, o.command == CliCommand::Configs, err))
        return ExitUsage;
    return ExitOk;
}

// Commands that do not scan pass without the adapter list being read. The first adapter that
// matches is chosen.
int CheckCapture(const CliOptions& o, AcTransmitManage& manager, std::FILE* err) {
    if (!Scans(o))
        return ExitOk;
    std::vector<local_adapter_stu> adapters;
    manager.RefreshAdapters(adapters);
    const local_adapter_stu* named = nullptr;
    for (const local_adapter_stu& adapter : adapters)
        if (named == nullptr && IsAdapterNamed(adapter, o.adapter))
            named = &adapter;
    if (named == nullptr) {
        std::fprintf(err, "no adapter named %s (see `lumicord-cli adapters`)\n",
                     ShownArgument(o.adapter).c_str());
        return ExitAdapter;
    }
    manager.ChooseAdapter(*named);
    std::string why;
    // An empty capture device name skips ProbeCapture, so `why` stays empty and the default reason
    // below is used.
    if (manager.CaptureDeviceName()[0] != '\0' && manager.ProbeCapture(why))
        return ExitOk;
    if (why.empty())
        why = "no capture device for this adapter";
    std::fprintf(err, "%s\n",
                 CaptureFailureText(manager.CaptureDeviceName(), why, ExecutablePath(),
                                    IsInstalledProgram(ProgramDirectory()))
                     .c_str());
    return ExitAdapter;
}

// Files come first, then customize's and anti-theft's own refusals, then capture, so a usage
// problem exits with ExitUsage without touching the adapter. `crop` and `command` are computed
// here only for their refusals and then dropped.
int CheckBeforeRun(const CliOptions& o, AcTransmitManage& manager, std::FILE* err) {
    if (const int code = CheckFiles(o, err))
        return code;
    // What the command itself refuses before its scan comes before the adapter's faults too.
    bool crop = false;
    if (o.command == CliCommand::Customize)
        if (const int code = CheckCustomizeFiles(o, crop, err))
            return code;
    std::string command;
    if (o.command == CliCommand::AntiTheft)
        if (const int code = AntiTheftCommandFrom(o.antiTheft, command, err))
            return code;
    return CheckCapture(o, manager, err);
}

// The note is printed only for a scan that succeeded and found no device. Send and the other
// commands report in their own way.
void NoteEmptyScan(const CliOptions& o, const AcTransmitManage& manager, int exitCode,
                   std::FILE* err) {
    if (o.command == CliCommand::Scan && exitCode == ExitOk && manager.Devices().empty())
        std::fprintf(err, "no device answered on %s\n", ShownArgument(o.adapter).c_str());
}

} // namespace lumicord::cli
