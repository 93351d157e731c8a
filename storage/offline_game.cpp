/*
 * Reads and writes the stored results, with a separate prepared statement in each function on the
 * shared handle `db`. Nothing is cached between calls, and each statement is finalized when its
 * function returns. The readers give 0 or an empty vector when their query cannot be prepared.
 */
#include "storage/offline_game.h"

#include "storage/db.h"
#include "storage/statement.h"

int offlineGameExists() {
    Statement count(db, "SELECT count(*) FROM onlineGame");
    return count.nextRow() ? static_cast<int>(count.integer(0)) : 0;
}

std::vector<OfflineGame> getOfflineGame() {
    // Column numbers below follow this select list, counted from 0, while bound parameters count
    // from 1. Ordering by rowid returns rows in insertion order.
    Statement select(db, "SELECT gameID, playerID, score, hands, isHost, status FROM onlineGame "
                         "ORDER BY rowid");
    std::vector<OfflineGame> games;
    while (select.nextRow())
        games.push_back({select.integer(0), select.text(1), static_cast<int>(select.integer(2)),
                         static_cast<int>(select.integer(3)), select.integer(4) != 0,
                         static_cast<int>(select.integer(5))});
    return games;
}

void insertOfflineGame(std::int64_t gameID, const std::string& playerID, int score, int hands,
                       bool isHost, int status) {
    Statement insert(db, "INSERT INTO onlineGame (gameID, playerID, score, hands, isHost, status) "
                         "VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, gameID);
    insert.bind(2, playerID);
    insert.bind(3, score);
    insert.bind(4, hands);
    // Stored as 1 or 0; getOfflineGame() turns any nonzero value back into true.
    insert.bind(5, isHost ? 1 : 0);
    insert.bind(6, status);
    insert.run();
}

void updateOfflineGame(std::int64_t gameID, int score, int hands) {
    Statement update(db, "UPDATE onlineGame SET score = ?, hands = ? WHERE gameID = ?");
    update.bind(1, score);
    update.bind(2, hands);
    // The key is the third placeholder, after both new values.
    update.bind(3, gameID);
    update.run();
}

void deleteOfflineGame(std::int64_t gameID) {
    Statement remove(db, "DELETE FROM onlineGame WHERE gameID = ?");
    remove.bind(1, gameID);
    remove.run();
}
