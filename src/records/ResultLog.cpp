#include "records/ResultLog.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileBytes.h"

namespace lumicord {
namespace {

const char* TypeText(int kind) {
    switch (kind) {
    case ResultLogConfig:
        return "PARA_DATA";
    case ResultLogLogo:
        return "LOG_DATA";
    default:
        return "JSON_CMD_DATA";
    }
}

std::string DateText(const LocalTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

std::string TimeText(const LocalTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

} // namespace

CResultLog::CResultLog(std::string logFolder) : m_logFolder(std::move(logFolder)) {}

void CResultLog::Write(int kind, const std::string& mac, bool success) {
    WriteAt(ReadLocalTime(), kind, mac, success);
}

void CResultLog::WriteAt(const LocalTime& when, int kind, const std::string& mac, bool success) {
    const std::string dayFolder = m_logFolder + DateText(when) + "/";
    const std::string path = dayFolder + (success ? "Success.txt" : "Fail.txt");
    // The MAC text is joined in as it stands, never used as a pattern.
    const std::string record = mac + "\t" + TypeText(kind) + "\t" + TimeText(when) + "\n";

    // One lock over the check and both appends: two writers never both add a header.
    std::lock_guard lock(m_mutex);
    std::error_code error;
    const bool folderExisted = std::filesystem::is_directory(dayFolder, error);
    if (!folderExisted && !std::filesystem::create_directories(dayFolder, error) &&
        !std::filesystem::is_directory(dayFolder, error))
        return;
    const bool header = !folderExisted || !std::filesystem::exists(path, error);
    Append(path,
           header ? std::string("MAC\t\t\tType\t\tDate\n\r\n") + record + "\r\n" : record + "\r\n");
}

void CResultLog::Append(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    // A run killed in the middle of a record by an older build, or a full disk, leaves a last
    // line without its end: the next record starts on a line of its own.
    struct stat info {};
    char last = '\n';
    if (::fstat(fd, &info) == 0 && info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) != 1)
        last = '\n';
    const std::string whole = last == '\n' ? text : "\r\n" + text;
    // One write() of the whole text: a process killed at any moment leaves all of it or none.
    WriteAll(fd, whole);
    ::close(fd);
}

} // namespace lumicord
