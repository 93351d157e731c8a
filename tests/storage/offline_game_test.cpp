/*
 * Checks the stored offline games through insert, update, read and delete. Several records may
 * wait at once and come back in the order they were inserted. Updating or deleting by gameID must
 * leave the other records as they were.
 */
#include "storage_fixture.h"

#include "storage/offline_game.h"

namespace {

void expectGame(const OfflineGame& game, std::int64_t gameID, const std::string& playerID,
                int score, int hands, bool isHost, int status) {
    EXPECT_EQ(game.gameID, gameID);
    EXPECT_EQ(game.playerID, playerID);
    EXPECT_EQ(game.score, score);
    EXPECT_EQ(game.hands, hands);
    EXPECT_EQ(game.isHost, isHost);
    EXPECT_EQ(game.status, status);
}

TEST_F(StorageTest, EmptyOfflineGameTableHasNoRecord) {
    startUp();
    EXPECT_EQ(offlineGameExists(), 0);
    EXPECT_TRUE(getOfflineGame().empty());
}

TEST_F(StorageTest, OfflineGamesAreReadOldestFirstAndDeletedOneByOne) {
    startUp();
    // Leading zeros would be lost if the player were stored as a number, and the apostrophe below
    // would end an SQL literal.
    insertOfflineGame(41, "0042", 900, 0, true, 0);
    insertOfflineGame(77, "it's me", 0, 0, false, 2);
    EXPECT_EQ(offlineGameExists(), 2);

    updateOfflineGame(41, 1250, 0);
    // An update carries score and hands only; host flag and status 2 must survive from the insert.
    updateOfflineGame(77, 1310, 120);
    restart();
    std::vector<OfflineGame> stored = getOfflineGame();
    ASSERT_EQ(stored.size(), 2u);
    expectGame(stored[0], 41, "0042", 1250, 0, true, 0);
    expectGame(stored[1], 77, "it's me", 1310, 120, false, 2);

    // The newer result accepted first: the older one still waits.
    deleteOfflineGame(77);
    stored = getOfflineGame();
    ASSERT_EQ(stored.size(), 1u);
    expectGame(stored[0], 41, "0042", 1250, 0, true, 0);
    deleteOfflineGame(41);
    EXPECT_EQ(offlineGameExists(), 0);
}

TEST_F(StorageTest, OfflineGameUpdateTouchesOnlyItsGame) {
    startUp();
    // The higher gameID goes in first, so at(1) is game 41 only if reading follows insertion. The
    // shared playerID would expose an update matched by player.
    insertOfflineGame(77, "5", 0, 0, false, 0);
    insertOfflineGame(41, "5", 900, 0, true, 0);
    updateOfflineGame(77, 1310, 120);
    expectGame(getOfflineGame().at(1), 41, "5", 900, 0, true, 0);
}

} // namespace
