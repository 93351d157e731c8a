// Accounts, Facebook identity, countries, promotional coins and the promotion service.

#include "players.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace servertest {
namespace {

using nlohmann::json;

// Each test gets a new fake Graph service and a new server process, so accounts never carry over
// between tests. The graph must stay declared before the server: its address goes into the
// server's command line, and reverse destruction ends the server first.
class AccountTest : public ::testing::Test {
  protected:
    FakeGraph graph;
    ServerProcess server{{"--facebook-graph-url", graph.url()}};

    // Sends the digest, not the password itself. The answer is an array of matching rows, empty
    // when name and digest do not match.
    json login(const std::string& name, const std::string& password) {
        return server.postJson("loginUser.php", {{"player1", name}, {"pwd", digestOf(password)}});
    }
    // Returns the raw body: "e4" for a refused token, "e3" for no such account, or "e2" followed
    // by the id of the account found, as in "e2777".
    std::string checkUser(const std::string& facebookId, const std::string& token) {
        return server.post("checkUser.php", {{"id", facebookId}, {"fbToken", token}}).body;
    }
};

TEST_F(AccountTest, GameAccountsLogInWithTheirDigestOnly) {
    std::string name = "O'Brien\"; DROP TABLE x;--ë山"; // 27 characters
    ASSERT_EQ(makeGamePlayer(server, "16712345678901", name, "secret"), "OK");
    EXPECT_EQ(login(name, "secret"), json::array({json::array({name, "16712345678901", 197})}));
    EXPECT_EQ(login(name, "wrong"), json::array());
    EXPECT_EQ(login(name + " ", "secret"), json::array()) << "names are matched exactly";
    EXPECT_EQ(login("nobody", "secret"), json::array());

    EXPECT_EQ(makeGamePlayer(server, "16712345678902", name, "other"), "e2") << "name taken";
    EXPECT_EQ(makeGamePlayer(server, "16712345678901", "Another", "other"), "e4") << "id taken";
    EXPECT_EQ(login(name, "secret").size(), 1u);
}

TEST_F(AccountTest, ANewGameAccountsNameHasAtMostThirtyCharacters) {
    const std::string thirty = "\u00e9" + std::string(29, 'a'); // 31 bytes, 30 characters
    EXPECT_EQ(makeGamePlayer(server, "16712345678911", thirty + "b", "secret"), "e1");
    EXPECT_EQ(makeGamePlayer(server, "16712345678911", thirty, "secret"), "OK");
    EXPECT_EQ(login(thirty, "secret").size(), 1u);
}

TEST_F(AccountTest, TheDigestIsNeverStoredOrLogged) {
    ASSERT_EQ(makeGamePlayer(server, "16712345678901", "Jo", "secret"), "OK");
    ASSERT_EQ(makeFacebookPlayer(server, "555", "Fay"), "OK");
    // The server has to end before its files are read, or the database and log could still be
    // changing.
    server.stop();
    std::ifstream file(server.folder() + "/test.db", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // SQLite in write-ahead mode may keep recent pages only in this side file, so both are
    // searched. A file that does not exist simply adds no bytes.
    std::ifstream wal(server.folder() + "/test.db-wal", std::ios::binary);
    bytes.append((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    if (!bytes.empty()) { // only when the store is the SQLite file in the test's folder
        EXPECT_EQ(bytes.find(digestOf("secret")), std::string::npos);
        // Finding the Argon2id hash shows the bytes searched really hold the stored credentials,
        // so the missing digest above means something.
        EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
    }
    std::string log = server.log();
    EXPECT_EQ(log.find(digestOf("secret")), std::string::npos);
    EXPECT_EQ(log.find("good-555"), std::string::npos);
}

TEST_F(AccountTest, FacebookAccountsNeedATokenOfThatUser) {
    // Id, fbID and pwd are all the same value, which leaves the token as the only thing that
    // varies between the calls.
    auto create = [&](const std::string& id, const std::string& token) {
        return server
            .post("createUser.php", {{"id", id},
                                     {"player1", "F" + id},
                                     {"country", "NULL"},
                                     {"fbID", id},
                                     {"pwd", id},
                                     {"fbToken", token}})
            .body;
    };
    EXPECT_EQ(create("777", "good-778"), "e4") << "a token of another user";
    EXPECT_EQ(create("777", "bad"), "e4");
    EXPECT_EQ(checkUser("777", "good-777"), "e3") << "nothing was created";
    EXPECT_EQ(create("777", "good-777"), "OK");
    EXPECT_EQ(checkUser("777", "good-777"), "e2777");
    EXPECT_EQ(checkUser("777", "good-778"), "e4");
    EXPECT_EQ(checkUser("777", "bad"), "e4");
    // A Facebook account never logs in by name, whatever is sent as its password.
    EXPECT_EQ(login("F777", "777"), json::array());
}

TEST(FacebookUnreachable, CountsAsAnInvalidToken) {
    // Nothing is expected to listen on this local port, so asking the Graph service fails.
    ServerProcess server({"--facebook-graph-url", "http://127.0.0.1:9"});
    EXPECT_EQ(makeFacebookPlayer(server, "777", "F"), "e4");
    // No account 777 exists here, yet the answer is "e4" and not "e3": the token is judged before
    // the account is looked up.
    EXPECT_EQ(server.post("checkUser.php", {{"id", "777"}, {"fbToken", "good-777"}}).body, "e4");
}

TEST_F(AccountTest, CountryUpdateChangesOnlyThatPlayersCountry) {
    ASSERT_EQ(makeFacebookPlayer(server, "1001", "Ann", "44"), "OK");
    ASSERT_EQ(makeFacebookPlayer(server, "1002", "Bob", "44"), "OK");
    auto update = [&](const std::string& id, const std::string& country) {
        return server
            .post("updatePlayerCountry.php",
                  {{"id", id}, {"player1", "Ann"}, {"country", country}, {"fbID", id}})
            .body;
    };
    EXPECT_EQ(update("1001", "12"), "OK");
    EXPECT_EQ(rating(server, "1001")[0][5], 12);
    EXPECT_EQ(rating(server, "1002")[0][5], 44);
    EXPECT_EQ(update("1001", "NULL"), "OK");
    EXPECT_EQ(rating(server, "1001")[0][5], 197);
    EXPECT_EQ(update("9999", "12"), "e4") << "nobody holds a session of an unknown player";
    EXPECT_EQ(update("1001", "198"), "e1");
    EXPECT_EQ(rating(server, "1001")[0][5], 197);
}

TEST_F(AccountTest, PromoCoinsAreHandedOverOnce) {
    ASSERT_EQ(makeFacebookPlayer(server, "1001", "Ann"), "OK");
    auto collect = [&] { return server.post("coinsUpdate.php", {{"playerID", "1001"}}).body; };
    EXPECT_EQ(collect(), "e4") << "nothing on offer yet";
    EXPECT_EQ(server.runSubcommand("grant-coins", {"--player", "1001", "--coins", "250"}), 0);
    EXPECT_EQ(server.runSubcommand("grant-coins", {"--player", "4242", "--coins", "5"}), 1);
    EXPECT_EQ(rating(server, "1001")[0][6], 250);

    std::vector<std::string> answers(8);
    std::vector<std::thread> collectors;
    for (auto& answer : answers)
        collectors.emplace_back([&] { answer = collect(); });
    for (auto& collector : collectors)
        collector.join();
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "OK"), 1);
    EXPECT_EQ(rating(server, "1001")[0][6], 0);
    EXPECT_EQ(server.post("coinsUpdate.php", {{"playerID", "4242"}}).body, "e4");
    EXPECT_EQ(rating(server, "4242"), json::array()) << "an unknown player has no record";
}

TEST(PromotionService, ListsTheOtherGamesForTheSystem) {
    FakeGraph graph;
    // The process id keeps test runs going on at the same time from sharing a file.
    std::string file = std::filesystem::temp_directory_path() /
                       ("brindle-promo-" + std::to_string(getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the list is complete before the
    // server starts.
    std::ofstream(file) << R"([
        {"appID": 7, "title": "This game", "desc": "d", "urlImg": "a.png", "urlApp": "s://7"},
        {"appID": 8, "title": "Mahjong & Co", "desc": "Tiles", "urlImg": "b.png", "urlApp": "s://8"},
        {"title": "Apple only", "desc": "x", "urlImg": "c.png", "urlApp": "s://9", "os": [3]}
    ])";
    ServerProcess server({"--promo-file", file});
    auto list = [&](const std::string& app, const std::string& os) {
        // With exceptions off, a malformed body becomes a discarded value and fails the comparison
        // instead of throwing.
        return json::parse(
            server.postRaw("/ourGames/ourGames3.php", "appID=" + app + "&os=" + os + "&order=1")
                .body,
            nullptr, false);
    };
    // App 7 is left out of its own list and the third entry is only for system 3, so one game
    // remains. System 3 adds that entry, making two; app 1 on system 1 gets games 7 and 8.
    EXPECT_EQ(list("7", "1"), json::parse(R"([["Mahjong & Co","Tiles","b.png","s://8"]])"));
    EXPECT_EQ(list("7", "3").size(), 2u);
    EXPECT_EQ(list("1", "1").size(), 2u);
    EXPECT_EQ(server.postRaw("/ourGames/ourGames3.php", "appID=7&os=9&order=1").body, "e1");
    std::filesystem::remove(file);
}

TEST(PromotionService, ServesThePicturesFolderAndNothingOutsideIt) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("brindle-promo-pictures-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "pictures" / "cards");
    std::ofstream(folder / "pictures" / "cards" / "ace.png") << "picture bytes";
    // Lies one level above the served folder, exactly where "../secret.txt" points.
    std::ofstream(folder / "secret.txt") << "not for the client";
    ServerProcess server({"--promo-pictures", (folder / "pictures").string()});
    EXPECT_EQ(server.get("/ourGames/pictures/cards/ace.png").body, "picture bytes");
    EXPECT_EQ(server.get("/ourGames/pictures/cards/none.png").status, 404);
    EXPECT_NE(server.get("/ourGames/pictures/../secret.txt").body, "not for the client");
    // The same path with its dots percent-encoded, in case they are decoded only after the path is
    // checked. Only the body matters here, not the status.
    EXPECT_NE(server.get("/ourGames/pictures/%2e%2e/secret.txt").body, "not for the client");
    // The list itself still takes only posts.
    EXPECT_EQ(server.get("/ourGames/ourGames3.php").status, 405);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace servertest
