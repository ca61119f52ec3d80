/*
 * Reads a file into memory with raw reads, and replaces a file by writing a newly created
 * temporary beside it and renaming it over the target. Failures are reported as translated text
 * holding the path and the system's reason.
 */
#include "content/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "base/LanguageTables.h"
#include "platform/TextConversion.h"

namespace lumicord {
namespace {

// The translated `text` with its two %s replaced by `path` and the system's reason.
std::string Failure(const char16_t* text, const std::string& path, int error) {
    std::u16string note = TranslateText(text);
    // The path fills the first %s and the reason the second; if a %s is missing, that value is
    // left out.
    for (const std::string& value : {path, std::generic_category().message(error)}) {
        const std::size_t at = note.find(u"%s");
        if (at != std::u16string::npos)
            note.replace(at, 2, Utf8ToUtf16(value));
    }
    return Utf16ToUtf8(note);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        // A partial write continues from where it stopped; a zero-byte write counts as failure, so
        // the loop cannot spin.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& failure) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failure = Failure(u"Cannot read %s: %s", path, errno);
        return false;
    }
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failure = Failure(u"Cannot read %s: %s", path, errno);
            close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return true;
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& failure) {
    static std::atomic<unsigned> serial{0};
    std::string temporary;
    int fd = -1;
    // A name left by a process that was killed is skipped, never reused.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path + ".part-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
        // O_EXCL makes creation fail on an existing name, so another serial is tried, up to 100
        // names; any error other than EEXIST stops at once. Names look like
        // "sheet.xls.part-4242-0".
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        failure = Failure(u"Cannot write %s: %s", path, errno);
        return false;
    }
    int error = 0;
    if (!WriteAll(fd, bytes))
        error = errno != 0 ? errno : EIO;
    // close can report a write error that was deferred, so it is checked before the rename.
    if (close(fd) != 0 && error == 0)
        error = errno;
    // The rename happens only once every byte is written and closed, so `path` holds either its
    // old bytes or all the new ones.
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        failure = Failure(u"Cannot write %s: %s", path, error);
        return false;
    }
    return true;
}

} // namespace lumicord
