// A database from before the upload clock and the sessions' order (schema version 2) is migrated
// at start: its sessions go on, its players' uploads count from then on.

#include "players.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace servertest {
namespace {

protocol::FormFields uploadFields(const std::string& points) {
    return {{"player", "1001"}, {"type", "1"},       {"leaderboardID", "2"},
            {"score", points},  {"playerName", "p"}, {"world", "1"}};
}

TEST(SchemaMigration, SessionsAndPlayersFromVersionTwoCarryOn) {
    FakeGraph graph;
    ServerProcess server({"--facebook-graph-url", graph.url()});
    std::string file = server.folder() + "/test.db";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "the store is not a SQLite file here";
    ASSERT_EQ(makeGamePlayer(server, "1001", "A", "pw"), "OK");
    std::string first = sessionOf("1001");
    server.stop();

    // Back to version 2: without what the third step and the later ones add.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "DROP INDEX sessions_by_player; ALTER TABLE sessions DROP COLUMN made; "
                           "ALTER TABLE players DROP COLUMN upload_clock; DROP TABLE write_probe; "
                           "DROP TABLE daily_entries; "
                           "PRAGMA user_version = 2",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    server.restart();

    auto acts = [&](const std::string& token) {
        return server
                   .postAuthorized(
                       "updatePlayerCountry.php",
                       {{"id", "1001"}, {"player1", "A"}, {"country", "12"}, {"fbID", "NULL"}},
                       "Bearer " + token)
                   .body == "OK";
    };
    EXPECT_TRUE(acts(first));
    EXPECT_EQ(server.post("leaderboardSelect.php", uploadFields("2000")).body, "e5");
    EXPECT_TRUE(nlohmann::json::parse(
                    server.post("leaderboardSelect.php", uploadFields("1378")).body, nullptr, false)
                    .is_array());
    // The session from before is the oldest: ten logins later it has ended.
    for (int i = 0; i < 10; ++i)
        ASSERT_FALSE(server.post("loginUser.php", {{"player1", "A"}, {"pwd", digestOf("pw")}})
                         .sessionToken.empty());
    EXPECT_FALSE(acts(first));
    EXPECT_TRUE(acts(sessionOf("1001")));
}

} // namespace
} // namespace servertest
