#include "storage/db.h"

#include "engine/platform/bounded_file.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "storage/atomic_file.h"
#include "storage/rows.h"
#include "storage/schema.h"
#include "storage/statement.h"

#include <ctime>
#include <optional>
#include <string>

sqlite3* db = nullptr;
bool createInit = false;

namespace {

namespace fs = std::filesystem;

bool copyInitialDatabase(const fs::path& target) {
    std::string bytes = engine::readBoundedFile(engine::pathFor(DB_INIT, engine::Folder::Resource),
                                                engine::DATABASE_LIMIT)
                            .bytes;
    if (bytes.empty()) {
        engine::consoleLine("read error!");
        return false;
    }
    switch (writeFileAtomically(target, bytes)) {
    case FileWrite::Written:
        return true;
    case FileWrite::OpenFailed:
        engine::consoleLine("writeFileName open error!");
        return false;
    case FileWrite::WriteFailed:
        engine::consoleLine("write error!");
        return false;
    }
    return false;
}

// Without the shipped copy the same rows are built in place, so the game can still store.
void installInitialDatabase(const fs::path& target) {
    if (!copyInitialDatabase(target)) createInitDB(target);
}

// A result code that says the file itself is damaged or is not the game's database, as opposed
// to one that may pass (locked by another process, out of memory, an I/O hiccup).
bool isUnusableFile(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR;
}

// Why the open database cannot serve the game, or nothing when it can (or may later).
std::optional<std::string> unusableReason(sqlite3* handle) {
    for (const TableSchema& table : GAME_TABLES) {
        Statement read(handle, table.read);
        if (!read) {
            if (isUnusableFile(read.result())) return sqlite3_errmsg(handle);
            return std::nullopt;
        }
    }
    Statement check(handle, "PRAGMA quick_check");
    if (check.nextRow()) {
        std::string verdict = check.text(0);
        if (verdict == "ok") return std::nullopt;
        return verdict;
    }
    if (isUnusableFile(check.result())) return sqlite3_errmsg(handle);
    return std::nullopt;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Renames the database; returns its new name, or nothing when it could not move. A hot journal
// beside it has already been rolled back or discarded by SQLite while the file was checked.
std::optional<fs::path> setAside(const fs::path& file) {
    std::string base = file.string() + ".broken-" + timeStamp();
    std::string aside = base;
    std::error_code error;
    for (int n = 2; fs::exists(aside, error); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, error);
    if (error) return std::nullopt;
    return aside;
}

sqlite3* openExisting(const fs::path& file) {
    // The player's alone, whatever made it: SQLite gives its journal the same permissions.
    std::error_code error;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, error);
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return nullptr;
    }
    return handle;
}

} // namespace

bool openDB() {
    if (createInit) {
        createInitDB();
        return false;
    }
    closeDB();
    fs::path file = engine::pathFor(DB_NAME, engine::Folder::Documents);
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (!fs::exists(file, error)) installInitialDatabase(file);

    db = openExisting(file);
    if (!db) return false;
    std::optional<std::string> reason = unusableReason(db);
    if (!reason) return true;

    closeDB();
    std::optional<fs::path> aside = setAside(file);
    if (!aside) {
        engine::consoleLine(DB_NAME + " cannot be used (" + *reason + ") nor moved aside");
        return false;
    }
    engine::consoleLine(DB_NAME + " cannot be used (" + *reason + "); moved aside as " +
                        aside->filename().string() + " and started afresh");
    installInitialDatabase(file);
    db = openExisting(file);
    return db != nullptr;
}

void closeDB() {
    sqlite3_close_v2(db);
    db = nullptr;
}
