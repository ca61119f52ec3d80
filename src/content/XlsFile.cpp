// Reading through libfreexl (in a child process, see IsolatedRead.h) and saving through
// libgsf's OLE2 writer.
#include <freexl.h>
#include <gsf/gsf.h>

#include <cstdio>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

#include "content/Biff8Stream.h"
#include "content/EmptySharedStrings.h"
#include "content/IsolatedRead.h"
#include "content/SharedStringCheck.h"
#include "content/XlsBook.h"
#include "platform/TextConversion.h"

namespace lumicord {
namespace {

// Readers of the era stored a workbook stream shorter than 4096 bytes in the container's
// small-block area, which some versions of Excel refuse; pad the stream past it.
constexpr std::size_t kMinimumStreamSize = 4096;

// Closes the libfreexl handle on every return path of ReadWorkbookInProcess once freexl_open has
// filled it in; a handle still null is skipped.
class FreexlHandle {
public:
    ~FreexlHandle() {
        if (handle != nullptr)
            freexl_close(handle);
    }
    const void* handle = nullptr;
};

// "%.15g" gives at most 15 significant digits and drops trailing zeros, so 2.50 becomes "2.5" and
// 1e20 becomes "1e+20".
std::u16string NumberText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return Utf8ToUtf16(text);
}

// Integers and doubles become their decimal text, and text, shared-string and date or time cells
// use the text libfreexl returns. Any other type, or a null text, yields no value, and the caller
// then writes nothing to that cell.
std::optional<std::u16string> CellText(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return Utf8ToUtf16(std::to_string(cell.value.int_value));
    case FREEXL_CELL_DOUBLE:
        return NumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        if (cell.value.text_value == nullptr)
            return std::nullopt;
        return Utf8ToUtf16(cell.value.text_value);
    default:
        return std::nullopt;
    }
}

// gsf_init runs once per process, even when several threads save at the same time;
// WorkbookContainer calls this before each use of libgsf.
void InitGsf() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

} // namespace

// The read goes into a scratch book, so a failed read leaves this book's sheets as they were. The
// sheets are moved in only on success.
bool XlsBook::Load(const std::string& path) {
    XlsBook loaded;
    if (!ReadWorkbookIsolated(path, loaded))
        return false;
    m_sheets = std::move(loaded.m_sheets);
    return true;
}

namespace {

// A memory file holding `bytes`, for libfreexl to open by path; -1 when it cannot be made.
int MemoryFile(const std::vector<std::uint8_t>& bytes) {
    // When memfd_create fails, fd is -1, the loop is skipped and -1 is returned. A short write
    // loops until every byte is written, and a zero or negative write closes the file and returns
    // -1.
    const int fd = memfd_create("workbook", MFD_CLOEXEC);
    std::size_t written = 0;
    while (fd >= 0 && written < bytes.size()) {
        const ssize_t step = write(fd, bytes.data() + written, bytes.size() - written);
        if (step <= 0) {
            close(fd);
            return -1;
        }
        written += static_cast<std::size_t>(step);
    }
    return fd;
}

// Declared before `file` in ReadWorkbookInProcess, so it is destroyed after it: freexl_close runs
// before the memory file is closed. A negative descriptor is ignored.
class FdCloser {
public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser() {
        if (m_fd >= 0)
            close(m_fd);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int m_fd;
};

} // namespace

// The stream is read and checked before libfreexl opens anything. When its shared-string table had
// to be laid out again, libfreexl reads the rebuilt container from a memory file and not the file
// at `path`.
bool ReadWorkbookInProcess(const std::string& path, XlsBook& book) {
    std::vector<std::uint8_t> stream;
    if (!ReadWorkbookStream(path, stream))
        return false;
    // A table with empty strings is laid out again and read from memory.
    std::string readPath = path;
    std::vector<std::uint8_t> relaid;
    int memory = -1;
    if (WithoutEmptySharedStrings(stream, relaid)) {
        const std::vector<std::uint8_t> container = WorkbookContainer(relaid);
        memory = container.empty() ? -1 : MemoryFile(container);
        if (memory < 0)
            return false;
        // Names the open memory file as a path; descriptor 7, for example, gives
        // "/proc/self/fd/7".
        readPath = "/proc/self/fd/" + std::to_string(memory);
        // The shared-string check below then runs on the same stream that libfreexl will read.
        stream = std::move(relaid);
    }
    const FdCloser closer(memory);
    if (!SharedStringsReadable(stream))
        return false;
    FreexlHandle file;
    if (freexl_open(readPath.c_str(), &file.handle) != FREEXL_OK)
        return false;
    unsigned int password = 0, sheetCount = 0;
    // Any protection state other than FREEXL_BIFF_PLAIN rejects the workbook.
    if (freexl_get_info(file.handle, FREEXL_BIFF_PASSWORD, &password) != FREEXL_OK ||
        password != FREEXL_BIFF_PLAIN)
        return false;
    if (freexl_get_info(file.handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        return false;
    // A workbook has at least one sheet; a container whose sheet directory could not be read
    // has none.
    if (sheetCount == 0)
        return false;
    for (unsigned int s = 0; s < sheetCount; ++s) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(file.handle, static_cast<unsigned short>(s), &name) !=
                FREEXL_OK ||
            freexl_select_active_worksheet(file.handle, static_cast<unsigned short>(s)) !=
                FREEXL_OK)
            return false;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(file.handle, &rows, &columns) != FREEXL_OK)
            return false;
        // An oversized sheet is read only up to kXlsMaxRows rows and kXlsMaxColumns columns.
        rows = rows < kXlsMaxRows ? rows : kXlsMaxRows;
        columns = columns < kXlsMaxColumns ? columns : kXlsMaxColumns;
        // A null sheet name becomes an empty name.
        XlsSheet& sheet = book.AddSheet(Utf8ToUtf16(name != nullptr ? name : ""));
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue cell{};
                // A cell libfreexl cannot return is skipped, and the rest of the sheet is still
                // read.
                if (freexl_get_cell_value(file.handle, r, c, &cell) != FREEXL_OK)
                    continue;
                if (const auto text = CellText(cell))
                    sheet.WriteStr(r, c, *text);
            }
    }
    return true;
}

std::vector<std::uint8_t> XlsBook::SaveToBytes() const {
    return WorkbookContainer(BuildBiff8Stream(*this));
}

// Pads short streams with zero bytes and stores the stream as "Workbook" in an OLE2 container
// built in memory. It returns an empty vector when any step fails.
std::vector<std::uint8_t> WorkbookContainer(std::vector<std::uint8_t> stream) {
    if (stream.size() < kMinimumStreamSize)
        stream.resize(kMinimumStreamSize, 0);
    InitGsf();
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* container = gsf_outfile_msole_new(memory);
    std::vector<std::uint8_t> bytes;
    bool written = false;
    if (container != nullptr) {
        GsfOutput* workbook = gsf_outfile_new_child(container, "Workbook", FALSE);
        if (workbook != nullptr) {
            written = gsf_output_write(workbook, stream.size(), stream.data()) &&
                      gsf_output_close(workbook);
            g_object_unref(workbook);
        }
        // The container is closed even when the child failed; `written` stays false if either step
        // failed.
        written = gsf_output_close(GSF_OUTPUT(container)) && written;
        g_object_unref(container);
    }
    // Closing the container may close its sink too.
    if (written && (gsf_output_is_closed(memory) || gsf_output_close(memory))) {
        // Bytes are copied only when every write and close succeeded; the memory output is
        // released on every path.
        const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
        const gsf_off_t size = gsf_output_size(memory);
        if (data != nullptr && size > 0)
            bytes.assign(data, data + size);
    }
    g_object_unref(memory);
    return bytes;
}

// An empty result from SaveToBytes means no container was built, so no file is created. The result
// of fclose counts as well, because buffered data can fail to reach the file only when it is
// closed.
bool XlsBook::Save(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = SaveToBytes();
    if (bytes.empty())
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace lumicord
