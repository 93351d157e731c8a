#include "engine/platform/folders.h"
#include "storage/days.h"
#include "storage/db.h"
#include "storage/rows.h"
#include "storage/schema.h"
#include "storage/statement.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int INITIAL_ACHIEVEMENT_ROWS = 14;

// The position gives the row ID, so the fourth value, the day of the year at the time of building,
// becomes row 4 of INFO. Inserting a value in the middle would shift the rows after it.
std::vector<std::int64_t> initialInfo() {
    return {0, 3, 0, getDateString(), 1, 0, 2, 0, 0, 2, 4, 10, 30, 0, 0, 0};
}

bool createTables(sqlite3* handle) {
    for (const TableSchema& table : GAME_TABLES) {
        std::string sql = "CREATE TABLE IF NOT EXISTS " + std::string(table.name) + " (" +
                          std::string(table.columns) + ")";
        if (!execute(handle, sql.c_str())) return false;
    }
    return true;
}

// Replaces the table's content with rows numbered from 1 without gaps: {"", "", "ON"} stores "ON"
// under ID 3. The mirrors count rows in ID order and rely on this numbering.
template <class Value>
bool fillTable(sqlite3* handle, std::string_view table, const std::vector<Value>& values) {
    if (!execute(handle, ("DELETE FROM " + std::string(table)).c_str())) return false;
    Statement insert(handle, "INSERT INTO " + std::string(table) + " (ID, Value) VALUES (?, ?)");
    for (size_t k = 0; k < values.size(); ++k) {
        insert.bind(1, static_cast<std::int64_t>(k + 1));
        insert.bind(2, values[k]);
        if (!insert.run()) return false;
    }
    return true;
}

bool fillAchievements(sqlite3* handle) {
    if (!execute(handle, "DELETE FROM ACHIEVEMENTS")) return false;
    Statement insert(handle, "INSERT INTO ACHIEVEMENTS (ID, Value, Seen) VALUES (?, 0, 0)");
    for (int k = 1; k <= INITIAL_ACHIEVEMENT_ROWS; ++k) {
        insert.bind(1, k);
        if (!insert.run()) return false;
    }
    return true;
}

bool buildInitialRows(sqlite3* handle) {
    const std::vector<std::int64_t> settingsRows(INITIAL_SETTINGS.begin(), INITIAL_SETTINGS.end());
    const std::vector<std::int64_t> shopRows{0, 1, 1, 1, 1, 1, 1, 1};
    const std::vector<std::string_view> onlineRows{"", "", "ON"};
    if (!createTables(handle) || !execute(handle, "BEGIN")) return false;
    bool ok = fillTable(handle, "SETTINGS", settingsRows) && fillTable(handle, "SHOP", shopRows) &&
              fillTable(handle, "INFO", initialInfo()) && fillTable(handle, "ONLINE", onlineRows) &&
              fillAchievements(handle);
    if (ok) return execute(handle, "COMMIT");
    execute(handle, "ROLLBACK");
    return false;
}

} // namespace

bool createInitDB(const std::filesystem::path& file) {
    // Built under a temporary name and renamed, so the target is either complete or untouched.
    std::string temp = file.string() + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    ::fchmod(fd, 0644); // a shipped resource, readable by everyone
    ::close(fd);
    sqlite3* handle = nullptr;
    // mkstemp has left an empty file, which SQLite accepts as a new database, so the create flag
    // is not needed.
    bool ok = sqlite3_open_v2(temp.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              buildInitialRows(handle);
    // Closed before the rename and also when opening failed, since SQLite can hand out a handle
    // even then.
    ok = sqlite3_close(handle) == SQLITE_OK && ok;
    ok = ok && std::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

bool createInitDB() {
    return createInitDB(engine::pathFor(DB_INIT, engine::Folder::Documents));
}
