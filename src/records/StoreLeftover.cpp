#include "records/StoreLeftover.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <sqlite3.h>

#include "platform/LocalClock.h"
#include "records/SqliteConnection.h"

namespace lumicord {
namespace {

namespace fs = std::filesystem;

// The files the engine may keep beside a database, named by suffix.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// True when `sql` yields a first row whose first column is `expected`.
bool FirstValueIs(sqlite3* db, const char* sql, const char* expected) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    bool same = false;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        same = text != nullptr && std::string(reinterpret_cast<const char*>(text)) == expected;
    }
    sqlite3_finalize(statement);
    return same;
}

// A file of ours: a database stamped as made by SqliteConnection::CreateFile that passes the
// engine's structure check. It is opened read-write, so that a journal a killed run left is
// rolled back first. An empty file holds nothing to keep either.
bool IsOwnStore(const std::string& path) {
    std::error_code error;
    if (fs::file_size(path, error) == 0 && !error)
        return true;
    sqlite3* db = nullptr;
    bool own = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    own = own &&
          FirstValueIs(db, "PRAGMA application_id", std::to_string(kDatabaseStamp).c_str()) &&
          FirstValueIs(db, "PRAGMA quick_check", "ok");
    sqlite3_close(db);
    return own;
}

std::string AsideName(const std::string& path) {
    const LocalTime t = ReadLocalTime();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    const std::string base = path + ".unreadable-" + stamp;
    std::error_code error;
    std::string name = base;
    for (int n = 2; fs::exists(name, error) || fs::exists(name + "-journal", error); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

} // namespace

std::string SetAsideUnreadableStore(const std::string& path) {
    // Only files: a folder in the store's place is left as it is, and the store then does not
    // open.
    std::error_code error;
    if (!fs::is_regular_file(path, error) || IsOwnStore(path))
        return {};
    const std::string aside = AsideName(path);
    fs::rename(path, aside, error);
    if (error)
        return {};
    for (const char* suffix : kCompanions) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored))
            fs::rename(path + suffix, aside + suffix, ignored);
    }
    return aside;
}

void DeleteStoreFiles(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
    for (const char* suffix : kCompanions)
        fs::remove(path + suffix, ignored);
}

} // namespace lumicord
