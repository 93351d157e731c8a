// Who may act for a player: every request that changes something of a player needs a session
// token of that player, handed out at account creation, login or a Facebook check.

#include "players.h"

#include <gtest/gtest.h>

#include <thread>

namespace servertest {
namespace {

// Runs a server process against a fake Facebook graph and checks which requests a session token
// lets through. The tests call startServer first, since server is null until then, create players
// through the helpers, and send requests under chosen tokens. Answer body, HTTP status and stored
// state are compared, because a refusal must show in the first two and leave the third alone. The
// graph is declared before the server, so it is destroyed after the process that uses it.
class SessionTest : public ::testing::Test {
  protected:
    FakeGraph graph;
    std::unique_ptr<ServerProcess> server;

    void startServer(std::vector<std::string> extra = {}) {
        // Works on the by-value copy, so the caller's list stays as it was. With
        // {"--session-lifetime", "1"} the process gets the graph option and its address first,
        // then the lifetime option and 1.
        extra.insert(extra.begin(), {"--facebook-graph-url", graph.url()});
        server = std::make_unique<ServerProcess>(extra);
    }
    // Two players in a game with a stored result and coins on offer for the first.
    long long prepareGame() {
        // EXPECT is used because ASSERT needs a function returning void. A failed step is recorded
        // and the setup goes on.
        EXPECT_EQ(makeFacebookPlayer(*server, "1001", "A", "44"), "OK");
        EXPECT_EQ(makeGamePlayer(*server, "1002", "B", "pw", "44"), "OK");
        long long game = start(*server, "1001", shuffledDeck(1))[1];
        EXPECT_EQ(start(*server, "1002", shuffledDeck(2))[1], game);
        // Without coins on offer coinsUpdate.php answers e4 even to the right token, as
        // ATokenSurvivesARestart shows, and the last loop of the next test would fail.
        EXPECT_EQ(server->runSubcommand("grant-coins", {"--player", "1001", "--coins", "30"}), 0);
        return game;
    }
};

TEST_F(SessionTest, EveryActingRequestNeedsTheTokenOfItsOwnPlayer) {
    startServer();
    long long game = prepareGame();
    std::string id = std::to_string(game);
    // Each request names player 1001, but under differing fields: player, playerID, or id. In
    // gameScoreUpdate.php and gameSawUpdate.php id is the game instead.
    const std::vector<std::pair<std::string, protocol::FormFields>> acting = {
        {"game2015.php",
         {{"player", "1001"}, {"playerName", "A"}, {"deck", shuffledDeck(3)}, {"oppNot", ""}}},
        {"gameScoreUpdate.php", {{"id", id}, {"score", "3"}, {"hands", "0"}, {"playerID", "1001"}}},
        {"gameSawUpdate.php", {{"playerID", "1001"}, {"id", id}}},
        {"coinsUpdate.php", {{"playerID", "1001"}}},
        {"updatePlayerCountry.php",
         {{"id", "1001"}, {"player1", "A"}, {"country", "12"}, {"fbID", "1001"}}},
        {"leaderboardSelect.php",
         {{"player", "1001"},
          {"type", "1"},
          {"leaderboardID", "2"},
          {"score", "40"},
          {"playerName", "A"},
          {"world", "1"}}},
    };
    struct Caller {
        std::string name, authorization;
        int status;
    };
    // A token that stands for no session gives 401, a live session of someone else 403. The 64
    // letters have the length of a real token, so that one is turned down for being unknown and
    // not for its form.
    const std::vector<Caller> refused = {
        {"missing", "", 401},
        {"unknown", "Bearer " + std::string(64, 'a'), 401},
        {"malformed", "Bearer not-a-token", 401},
        {"another player's", "Bearer " + sessionOf("1002"), 403},
    };
    // Taken after the setup and before the 6 x 4 = 24 refused requests, so one comparison at the
    // end catches a refusal that still wrote something.
    const std::string before = observableState(*server, {"1001", "1002"});
    for (const auto& [endpoint, fields] : acting) {
        for (const Caller& caller : refused) {
            Reply reply = server->postAuthorized(endpoint, fields, caller.authorization);
            EXPECT_EQ(reply.body, "e4") << endpoint << ", " << caller.name;
            EXPECT_EQ(reply.status, caller.status) << endpoint << ", " << caller.name;
        }
    }
    EXPECT_EQ(observableState(*server, {"1001", "1002"}), before);

    // Reads stay open, and the player's own token acts.
    EXPECT_TRUE(games(*server, "1001").is_array());
    EXPECT_TRUE(rating(*server, "1001").is_array());
    EXPECT_TRUE(board(*server, "1001", 1, 2, 1).is_array());
    for (const auto& [endpoint, fields] : acting) {
        // Has to follow the state comparison, since these requests are let through and may change
        // the players.
        Reply reply = server->postAuthorized(endpoint, fields, "Bearer " + sessionOf("1001"));
        EXPECT_NE(reply.body, "e4") << endpoint;
    }
}

TEST_F(SessionTest, EachLoginHandsOutANewTokenAndOnlyItsHashIsStored) {
    startServer();
    ASSERT_EQ(makeGamePlayer(*server, "1002", "B", "pw"), "OK");
    // Kept now, because the checks below need the token of the creation beside that of the login.
    std::string created = sessionOf("1002");
    ASSERT_EQ(created.size(), 64u);
    Reply login = server->post("loginUser.php", {{"player1", "B"}, {"pwd", digestOf("pw")}});
    ASSERT_EQ(login.sessionToken.size(), 64u);
    EXPECT_NE(login.sessionToken, created);
    EXPECT_TRUE(server->post("loginUser.php", {{"player1", "B"}, {"pwd", digestOf("no")}})
                    .sessionToken.empty());
    // Both logins act: a second device does not log out the first.
    for (const std::string& token : {created, login.sessionToken})
        EXPECT_EQ(server
                      ->postAuthorized(
                          "updatePlayerCountry.php",
                          {{"id", "1002"}, {"player1", "B"}, {"country", "12"}, {"fbID", "NULL"}},
                          "Bearer " + token)
                      .body,
                  "OK");

    ASSERT_EQ(makeFacebookPlayer(*server, "555", "Fay"), "OK");
    Reply check = server->post("checkUser.php", {{"id", "555"}, {"fbToken", "good-555"}});
    // The body is compared whole, so the token has to be handed out beside it and not in it.
    EXPECT_EQ(check.body, "e2555");
    EXPECT_EQ(check.sessionToken.size(), 64u);
    EXPECT_TRUE(
        server->post("checkUser.php", {{"id", "555"}, {"fbToken", "bad"}}).sessionToken.empty());

    // Stopped first, so nothing writes to the files while they are read. SQLite may still hold
    // recent pages in the write-ahead log, so both files are searched; if there is no log, its
    // stream yields nothing.
    server->stop();
    std::ifstream file(server->folder() + "/test.db", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::ifstream wal(server->folder() + "/test.db-wal", std::ios::binary);
    bytes.append((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    for (const std::string& token : {created, login.sessionToken, check.sessionToken}) {
        EXPECT_EQ(bytes.find(token), std::string::npos);
        EXPECT_EQ(server->log().find(token), std::string::npos);
    }
}

TEST_F(SessionTest, ATokenSurvivesARestart) {
    startServer();
    ASSERT_EQ(makeGamePlayer(*server, "1002", "B", "pw"), "OK");
    server->restart();
    EXPECT_EQ(server->post("coinsUpdate.php", {{"playerID", "1002"}}).body, "e4")
        << "nothing on offer, but the session holds";
    // The body alone cannot tell a refused session from an empty offer, as both are e4. The status
    // can: 200 here, 401 without a session.
    EXPECT_EQ(server->post("coinsUpdate.php", {{"playerID", "1002"}}).status, 200);
}

TEST_F(SessionTest, ATokenUnusedForItsLifetimeLapses) {
    startServer({"--session-lifetime", "1"});
    ASSERT_EQ(makeGamePlayer(*server, "1002", "B", "pw"), "OK");
    // The same request is sent three times, so only the state of the session can explain differing
    // answers.
    auto update = [&] {
        return server->post(
            "updatePlayerCountry.php",
            {{"id", "1002"}, {"player1", "B"}, {"country", "12"}, {"fbID", "NULL"}});
    };
    // Shows that the token works before the wait, so the later 401 comes from its age.
    EXPECT_EQ(update().body, "OK");
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    Reply lapsed = update();
    EXPECT_EQ(lapsed.body, "e4");
    EXPECT_EQ(lapsed.status, 401);
    // A new login acts again.
    ASSERT_FALSE(server->post("loginUser.php", {{"player1", "B"}, {"pwd", digestOf("pw")}})
                     .sessionToken.empty());
    EXPECT_EQ(update().body, "OK");
}

} // namespace
} // namespace servertest
