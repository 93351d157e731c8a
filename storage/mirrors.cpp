#include "storage/mirrors.h"

#include "storage/db.h"
#include "storage/rows.h"
#include "storage/statement.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

Mirror<int> settings;
Mirror<int> info;
Mirror<std::string> online;
Mirror<ShopItem> shopSettings;
Mirror<Achievement> achievements;

namespace {

// How one mirror entry is stored: the columns it occupies, and reading, binding and comparing it.
template <class Row> struct Stored;

// `columns` and `assignments` must name the same columns in the same order. Results are read from
// index 0 but parameters are bound from 1, and `parameters` tells writeBack where the ID's
// placeholder follows.
template <> struct Stored<int> {
    static constexpr std::string_view columns = "Value";
    static constexpr std::string_view assignments = "Value = ?";
    static constexpr int parameters = 1;
    static int read(const Statement& row) { return static_cast<int>(row.integer(0)); }
    static void bind(Statement& update, int value) { update.bind(1, value); }
    static bool same(int a, int b) { return a == b; }
};

template <> struct Stored<std::string> {
    static constexpr std::string_view columns = "Value";
    static constexpr std::string_view assignments = "Value = ?";
    static constexpr int parameters = 1;
    static std::string read(const Statement& row) { return row.text(0); }
    static void bind(Statement& update, const std::string& value) { update.bind(1, value); }
    static bool same(const std::string& a, const std::string& b) { return a == b; }
};

// Two columns are set here, so the row ID is bound as parameter 3 instead of 2.
template <> struct Stored<Achievement> {
    static constexpr std::string_view columns = "Value, Seen";
    static constexpr std::string_view assignments = "Value = ?, Seen = ?";
    static constexpr int parameters = 2;
    static Achievement read(const Statement& row) {
        return {static_cast<int>(row.integer(0)), static_cast<int>(row.integer(1))};
    }
    static void bind(Statement& update, const Achievement& value) {
        update.bind(1, value.value);
        update.bind(2, value.seen);
    }
    static bool same(const Achievement& a, const Achievement& b) {
        return a.value == b.value && a.seen == b.seen;
    }
};

// What the last failed statement says, and of which file.
std::string storeError() {
    if (!db) return "no database is open";
    const char* file = sqlite3_db_filename(db, "main");
    return std::string(file ? file : DB_NAME) + ": " + sqlite3_errmsg(db);
}

// The table's rows in ID order; nothing when they cannot be read.
template <class Row> std::optional<std::vector<Row>> storedRows(std::string_view table) {
    std::vector<Row> rows;
    Statement select(db, "SELECT " + std::string(Stored<Row>::columns) + " FROM " +
                             std::string(table) + " ORDER BY ID");
    while (select.nextRow())
        rows.push_back(Stored<Row>::read(select));
    if (select.result() != SQLITE_DONE) return std::nullopt;
    return rows;
}

// `entry(k)` is the mirror's field for row k.
template <class Row, class Entry> void readMirror(std::string_view table, Entry entry) {
    std::vector<Row> rows = storedRows<Row>(table).value_or(std::vector<Row>{});
    for (size_t k = 0; k < rows.size(); ++k)
        entry(static_cast<int>(k) + 1) = rows[k];
}

template <class Row, class Entry>
void writeBack(std::string_view table, int mirrorSize, Entry entry) {
    std::optional<std::vector<Row>> read = storedRows<Row>(table);
    if (!read) {
        reportStoreFailure(storeError());
        return;
    }
    const std::vector<Row>& stored = *read;
    std::vector<int> differing;
    int comparable = std::min(mirrorSize, static_cast<int>(stored.size()));
    for (int k = 1; k <= comparable; ++k) {
        if (!Stored<Row>::same(entry(k), stored[k - 1])) differing.push_back(k);
    }
    if (differing.empty()) return;
    if (!execute(db, "BEGIN")) {
        reportStoreFailure(storeError());
        return;
    }
    Statement update(db, "UPDATE " + std::string(table) + " SET " +
                             std::string(Stored<Row>::assignments) + " WHERE ID = ?");
    bool ok = static_cast<bool>(update);
    for (int k : differing) {
        if (!ok) break;
        Stored<Row>::bind(update, entry(k));
        update.bind(Stored<Row>::parameters + 1, k);
        ok = update.run();
    }
    // A failed batch leaves the table as it was; the next write-back tries again.
    if (ok && execute(db, "COMMIT")) return;
    reportStoreFailure(storeError());
    execute(db, "ROLLBACK");
}

int& settingsEntry(int k) {
    return settings[k];
}
// Only the `value` member of a shop item is loaded from and saved to SHOP.
int& shopEntry(int k) {
    return shopSettings[k].value;
}
int& infoEntry(int k) {
    return info[k];
}
std::string& onlineEntry(int k) {
    return online[k];
}
Achievement& achievementEntry(int k) {
    return achievements[k];
}

} // namespace

void readSettings() {
    readMirror<int>("SETTINGS", settingsEntry);
}
void readShop() {
    readMirror<int>("SHOP", shopEntry);
}
void readInfo() {
    readMirror<int>("INFO", infoEntry);
}
void readOnline() {
    readMirror<std::string>("ONLINE", onlineEntry);
}
void readAchievements() {
    readMirror<Achievement>("ACHIEVEMENTS", achievementEntry);
}

void updateSettings() {
    writeBack<int>("SETTINGS", settings.size(), settingsEntry);
}
void updateShop() {
    writeBack<int>("SHOP", shopSettings.size(), shopEntry);
}
void updateShopSettings() {
    updateShop();
}
void updateInfo() {
    writeBack<int>("INFO", info.size(), infoEntry);
}
void updateOnline() {
    writeBack<std::string>("ONLINE", online.size(), onlineEntry);
}
void updateAchievements() {
    writeBack<Achievement>("ACHIEVEMENTS", achievements.size(), achievementEntry);
}
