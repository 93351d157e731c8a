#include "storage/game_stats.h"

#include "storage/db.h"
#include "storage/statement.h"

#include <algorithm>
#include <string>

namespace {

// Made on first use: a database from before them lacks the tables and is no less usable.
constexpr const char* CREATE_STATS =
    "CREATE TABLE IF NOT EXISTS QUICKSTATS (playerID TEXT PRIMARY KEY, played INTEGER, "
    "won INTEGER, streak INTEGER, longestStreak INTEGER, bestScore INTEGER, fastestWin INTEGER)";
constexpr const char* CREATE_DEALS =
    "CREATE TABLE IF NOT EXISTS DEALBESTS (playerID TEXT, deal INTEGER, won INTEGER, "
    "bestScore INTEGER, PRIMARY KEY (playerID, deal))";

bool tablesReady() {
    return db && execute(db, CREATE_STATS) && execute(db, CREATE_DEALS);
}

std::optional<int> optionalInt(const Statement& row, int column) {
    if (row.isNull(column)) return std::nullopt;
    return static_cast<int>(row.integer(column));
}

void bindOptional(Statement& statement, int index, std::optional<int> value) {
    if (value)
        statement.bind(index, static_cast<std::int64_t>(*value));
    else
        statement.bindNull(index);
}

bool storeStats(const std::string& playerID, const GameStats& stats) {
    Statement store(db, "INSERT OR REPLACE INTO QUICKSTATS (playerID, played, won, streak, "
                        "longestStreak, bestScore, fastestWin) VALUES (?, ?, ?, ?, ?, ?, ?)");
    store.bind(1, playerID);
    store.bind(2, stats.played);
    store.bind(3, stats.won);
    store.bind(4, stats.streak);
    store.bind(5, stats.longestStreak);
    bindOptional(store, 6, stats.bestScore);
    bindOptional(store, 7, stats.fastestWin);
    return store.run();
}

bool storeDeal(const std::string& playerID, const QuickGameResult& result) {
    Statement store(db,
                    "INSERT INTO DEALBESTS (playerID, deal, won, bestScore) VALUES (?, ?, ?, ?) "
                    "ON CONFLICT (playerID, deal) DO UPDATE SET won = MAX(won, excluded.won), "
                    "bestScore = MAX(bestScore, excluded.bestScore)");
    store.bind(1, playerID);
    store.bind(2, result.deal);
    store.bind(3, result.won ? 1 : 0);
    store.bind(4, result.score);
    return store.run();
}

} // namespace

GameStats withGame(GameStats stats, const QuickGameResult& result) {
    ++stats.played;
    stats.bestScore = std::max(stats.bestScore.value_or(result.score), result.score);
    if (!result.won) {
        stats.streak = 0;
        return stats;
    }
    ++stats.won;
    stats.longestStreak = std::max(stats.longestStreak, ++stats.streak);
    stats.fastestWin = std::min(stats.fastestWin.value_or(result.seconds), result.seconds);
    return stats;
}

GameStats loadGameStats(const std::string& playerID) {
    GameStats stats;
    if (!tablesReady()) return stats;
    Statement read(db, "SELECT played, won, streak, longestStreak, bestScore, fastestWin "
                       "FROM QUICKSTATS WHERE playerID = ?");
    read.bind(1, playerID);
    if (!read.nextRow()) return stats;
    stats.played = static_cast<int>(read.integer(0));
    stats.won = static_cast<int>(read.integer(1));
    stats.streak = static_cast<int>(read.integer(2));
    stats.longestStreak = static_cast<int>(read.integer(3));
    stats.bestScore = optionalInt(read, 4);
    stats.fastestWin = optionalInt(read, 5);
    return stats;
}

std::vector<DealBest> loadDealBests(const std::string& playerID) {
    std::vector<DealBest> deals;
    if (!tablesReady()) return deals;
    Statement read(db,
                   "SELECT deal, won, bestScore FROM DEALBESTS WHERE playerID = ? ORDER BY deal");
    read.bind(1, playerID);
    while (read.nextRow())
        deals.push_back({.deal = static_cast<int>(read.integer(0)),
                         .won = read.integer(1) != 0,
                         .bestScore = static_cast<int>(read.integer(2))});
    return deals;
}

bool recordQuickGame(const std::string& playerID, const QuickGameResult& result) {
    if (!tablesReady()) return false;
    GameStats stats = withGame(loadGameStats(playerID), result);
    if (!execute(db, "BEGIN")) return false;
    bool ok = storeStats(playerID, stats) && (result.deal <= 0 || storeDeal(playerID, result));
    if (ok && execute(db, "COMMIT")) return true;
    std::string reason = std::string("the statistics: ") + sqlite3_errmsg(db);
    execute(db, "ROLLBACK");
    reportStoreFailure(reason);
    return false;
}

bool resetGameStats(const std::string& playerID) {
    if (!tablesReady() || !execute(db, "BEGIN")) return false;
    Statement stats(db, "DELETE FROM QUICKSTATS WHERE playerID = ?");
    stats.bind(1, playerID);
    Statement deals(db, "DELETE FROM DEALBESTS WHERE playerID = ?");
    deals.bind(1, playerID);
    if (stats.run() && deals.run() && execute(db, "COMMIT")) return true;
    execute(db, "ROLLBACK");
    return false;
}
