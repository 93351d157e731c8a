#include "storage/paid_wins.h"

#include "storage/db.h"
#include "storage/mirrors.h"
#include "storage/rows.h"
#include "storage/statement.h"

namespace {

// Made on first use: a database from before it lacks the table and is no less usable.
constexpr const char* CREATE_TABLE = "CREATE TABLE IF NOT EXISTS PAIDWINS (playerID TEXT, "
                                     "gameID TEXT, PRIMARY KEY (playerID, gameID))";

bool markPaid(const std::string& playerID, const std::string& gameID) {
    Statement mark(db, "INSERT OR IGNORE INTO PAIDWINS (playerID, gameID) VALUES (?, ?)");
    mark.bind(1, playerID);
    mark.bind(2, gameID);
    return mark.run() && sqlite3_changes(db) == 1;
}

bool storeCoins(int coins) {
    Statement update(db, "UPDATE INFO SET Value = ? WHERE ID = ?");
    update.bind(1, coins);
    update.bind(2, INFO_COINS);
    return update.run() && sqlite3_changes(db) == 1;
}

} // namespace

bool payWinOnce(const std::string& playerID, const std::string& gameID, int coins) {
    if (!db || !execute(db, CREATE_TABLE) || !execute(db, "BEGIN")) return false;
    int paid = info[INFO_COINS] + coins;
    if (!markPaid(playerID, gameID) || !storeCoins(paid) || !execute(db, "COMMIT")) {
        execute(db, "ROLLBACK");
        return false;
    }
    info[INFO_COINS] = paid;
    return true;
}
