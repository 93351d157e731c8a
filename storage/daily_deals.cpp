#include "storage/daily_deals.h"

#include "storage/db.h"
#include "storage/statement.h"

namespace {

constexpr const char* CREATE_DEALS =
    "CREATE TABLE IF NOT EXISTS DAILYDEAL (date TEXT PRIMARY KEY, dealNumber INTEGER)";
// `state` is a DailyResultState. A settled row is kept for the rest of its day, so that a second
// game of that day is known not to count.
constexpr const char* CREATE_RESULTS =
    "CREATE TABLE IF NOT EXISTS DAILYRESULTS (playerID TEXT, date TEXT, dealNumber INTEGER, "
    "points INTEGER, seconds INTEGER, state INTEGER, PRIMARY KEY (playerID, date))";

bool tablesReady() {
    return db && execute(db, CREATE_DEALS) && execute(db, CREATE_RESULTS);
}

} // namespace

void keepDailyDeal(const std::string& date, int dealNumber) {
    if (!tablesReady() || !execute(db, "BEGIN")) return;
    Statement forget(db, "DELETE FROM DAILYDEAL");
    Statement keep(db, "INSERT INTO DAILYDEAL (date, dealNumber) VALUES (?, ?)");
    keep.bind(1, date);
    keep.bind(2, dealNumber);
    if (forget.run() && keep.run())
        execute(db, "COMMIT");
    else
        execute(db, "ROLLBACK");
}

std::optional<int> keptDailyDeal(const std::string& date) {
    if (!tablesReady()) return std::nullopt;
    Statement select(db, "SELECT dealNumber FROM DAILYDEAL WHERE date = ?");
    select.bind(1, date);
    if (!select.nextRow()) return std::nullopt;
    return static_cast<int>(select.integer(0));
}

bool keepDailyResult(const DailyResult& result) {
    if (!tablesReady()) return false;
    Statement insert(db, "INSERT OR IGNORE INTO DAILYRESULTS (playerID, date, dealNumber, points, "
                         "seconds, state) VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, result.playerID);
    insert.bind(2, result.date);
    insert.bind(3, result.dealNumber);
    insert.bind(4, result.points);
    insert.bind(5, result.seconds);
    insert.bind(6, static_cast<std::int64_t>(DailyResultState::Waiting));
    return insert.run() && sqlite3_changes(db) == 1;
}

std::vector<DailyResult> pendingDailyResults() {
    std::vector<DailyResult> results;
    if (!tablesReady()) return results;
    Statement select(db, "SELECT playerID, date, dealNumber, points, seconds FROM DAILYRESULTS "
                         "WHERE state = ? ORDER BY date, rowid");
    select.bind(1, static_cast<std::int64_t>(DailyResultState::Waiting));
    while (select.nextRow())
        results.push_back({select.text(0), select.text(1), static_cast<int>(select.integer(2)),
                           static_cast<int>(select.integer(3)),
                           static_cast<int>(select.integer(4))});
    return results;
}

void settleDailyResult(const std::string& playerID, const std::string& date, bool taken) {
    if (!tablesReady()) return;
    Statement settle(db, "UPDATE DAILYRESULTS SET state = ? WHERE playerID = ? AND date = ?");
    settle.bind(
        1, static_cast<std::int64_t>(taken ? DailyResultState::Taken : DailyResultState::Refused));
    settle.bind(2, playerID);
    settle.bind(3, date);
    settle.run();
    Statement old(db, "DELETE FROM DAILYRESULTS WHERE state <> ? AND date < ?");
    old.bind(1, static_cast<std::int64_t>(DailyResultState::Waiting));
    old.bind(2, date);
    old.run();
}

DailyResultState dailyResultState(const std::string& playerID, const std::string& date) {
    if (!tablesReady()) return DailyResultState::None;
    Statement select(db, "SELECT state FROM DAILYRESULTS WHERE playerID = ? AND date = ?");
    select.bind(1, playerID);
    select.bind(2, date);
    if (!select.nextRow()) return DailyResultState::None;
    switch (select.integer(0)) {
    case static_cast<int>(DailyResultState::Waiting):
        return DailyResultState::Waiting;
    case static_cast<int>(DailyResultState::Taken):
        return DailyResultState::Taken;
    default:
        return DailyResultState::Refused;
    }
}
