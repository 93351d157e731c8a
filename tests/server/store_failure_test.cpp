// A store that cannot do its work makes the server answer e6, with nothing of the failure in the
// answer and nothing changed. The failure is made by holding the SQLite file's write lock, so the
// test runs only where the store is that file.

#include "players.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace servertest {
namespace {

TEST(StoreFailure, IsAnsweredWithARefusalAndChangesNothing) {
    FakeGraph graph;
    ServerProcess server({"--facebook-graph-url", graph.url()});
    std::string file = server.folder() + "/test.db";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "the store is not a SQLite file here";
    ASSERT_EQ(makeFacebookPlayer(server, "1001", "Ann"), "OK");

    sqlite3* lock = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &lock), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Reply refused = server.post(
        "game2015.php",
        {{"player", "1001"}, {"playerName", "Ann"}, {"deck", shuffledDeck(1)}, {"oppNot", ""}});
    sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(lock);

    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.body, "e6");
    EXPECT_EQ(games(server, "1001"), nlohmann::json::array());
    EXPECT_NE(server.log().find("store failure"), std::string::npos);
    EXPECT_EQ(start(server, "1001", shuffledDeck(2))[0], 1) << "the server works on afterwards";
}

} // namespace
} // namespace servertest
