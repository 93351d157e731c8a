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

std::function<void(const std::string&)> storeFailureHandler;
bool storeFailureReported = false;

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

// Rows the initial database has and this one lacks (a damaged or edited file) are put back with
// their initial values, so every mirror entry has its row again; the rows there are kept as they
// are.
void restoreMissingRows(sqlite3* handle) {
    fs::path initial = engine::pathFor(DB_INIT, engine::Folder::Resource);
    std::error_code error;
    if (!fs::is_regular_file(initial, error)) return;
    Statement attach(handle, "ATTACH DATABASE ? AS initial");
    attach.bind(1, initial.string());
    if (!attach.run()) return;
    if (execute(handle, "BEGIN")) {
        bool ok = true;
        for (const TableSchema& table : GAME_TABLES) {
            if (table.rows.empty()) continue;
            std::string name(table.name), rows(table.rows);
            std::string restore =
                "INSERT INTO main." + name + " (" + rows + ") SELECT " + rows + " FROM initial." +
                name + " WHERE ID NOT IN (SELECT ID FROM main." + name + " WHERE ID IS NOT NULL)";
            ok = ok && execute(handle, restore.c_str());
        }
        if (!ok || !execute(handle, "COMMIT")) execute(handle, "ROLLBACK");
    }
    execute(handle, "DETACH DATABASE initial");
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

// The open database made whole and checked for writing.
bool ready(const fs::path& file) {
    if (sqlite3_db_readonly(db, "main") == 1) {
        reportStoreFailure(file.string() + " is read-only");
        return true;
    }
    restoreMissingRows(db);
    return true;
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
    if (!db) {
        reportStoreFailure(file.string() + " cannot be opened");
        return false;
    }
    std::optional<std::string> reason = unusableReason(db);
    if (!reason) return ready(file);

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
    if (!db) {
        reportStoreFailure(file.string() + " cannot be opened");
        return false;
    }
    return ready(file);
}

void setStoreFailureHandler(std::function<void(const std::string&)> handler) {
    storeFailureHandler = std::move(handler);
    storeFailureReported = false;
}

void reportStoreFailure(const std::string& reason) {
    engine::consoleLine("cannot store: " + reason);
    if (storeFailureReported) return;
    storeFailureReported = true;
    if (storeFailureHandler) storeFailureHandler(reason);
}

void closeDB() {
    sqlite3_close_v2(db);
    db = nullptr;
}
