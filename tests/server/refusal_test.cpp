// Every kind of bad request gets its refusal and changes nothing that can be seen.

#include "players.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

struct BadRequest {
    std::string endpoint;
    std::string body; // sent as is, so that malformed encodings can be tried
    std::string answer;
};

std::string form(const protocol::FormFields& fields) {
    return protocol::encodeForm(fields);
}

std::string startBody(const std::string& player, const std::string& deck,
                      const std::string& notAgainst = "") {
    return form({{"player", player}, {"playerName", "x"}, {"deck", deck}, {"oppNot", notAgainst}});
}

std::string resultBody(const std::string& game, const std::string& score, const std::string& bonus,
                       const std::string& player) {
    return form({{"id", game}, {"score", score}, {"hands", bonus}, {"playerID", player}});
}

std::string boardBody(const std::string& type, const std::string& boardId, const std::string& world,
                      const std::string& score, const std::string& name = "A") {
    return form({{"player", "1001"},
                 {"type", type},
                 {"leaderboardID", boardId},
                 {"score", score},
                 {"playerName", name},
                 {"world", world}});
}

std::string createBody(const std::string& id, const std::string& name, const std::string& country,
                       const std::string& facebookId, const std::string& pwd) {
    return form({{"id", id},
                 {"player1", name},
                 {"country", country},
                 {"fbID", facebookId},
                 {"pwd", pwd},
                 {"fbToken", "good-" + id}});
}

// The session of the player a body names, as the game would send it with that body.
std::string bearerOfNamedPlayer(const std::string& body) {
    auto decoded = protocol::decodeForm(body);
    auto* form = std::get_if<protocol::Form>(&decoded);
    if (!form) return {};
    for (const char* field : {"player", "playerID", "id"})
        if (const std::string* player = form->find(field); player && !sessionOf(*player).empty())
            return "Bearer " + sessionOf(*player);
    return {};
}

TEST(Refusals, LeaveTheStoredStateUnchanged) {
    FakeGraph graph;
    ServerProcess server({"--facebook-graph-url", graph.url()});
    ASSERT_EQ(makeFacebookPlayer(server, "1001", "A", "44"), "OK");
    ASSERT_EQ(makeFacebookPlayer(server, "1002", "B", "44"), "OK");
    long long game = start(server, "1001", shuffledDeck(1))[1];
    ASSERT_EQ(start(server, "1002", shuffledDeck(2))[1], game);
    ASSERT_EQ(report(server, game, "1001", 1420, 42), "OK");
    ASSERT_EQ(server.runSubcommand("grant-coins", {"--player", "1001", "--coins", "30"}), 0);
    std::string id = std::to_string(game);
    std::string deck = shuffledDeck(3);
    std::string repeated = deck;
    repeated.replace(repeated.find_last_of("0123456789"), 1,
                     repeated.substr(1, 1) == "1" ? "2" : "1");
    std::string digest = digestOf("pw");

    const std::vector<BadRequest> cases = {
        {"game2015.php", startBody("1003", deck), "e4"}, // nobody holds a session of 1003
        {"game2015.php", startBody("1001", "[1,2,3]"), "e1"},
        // Appended, not "[" + text: GCC 12 warns falsely of overlapping copies (-Wrestrict) there.
        {"game2015.php", startBody("1001", std::string("[").append(104, '1').append("]")), "e1"},
        {"game2015.php", startBody("1001", "not json"), "e1"},
        {"game2015.php", startBody("10a3", deck), "e1"},
        {"game2015.php", startBody("1001", deck, "abc"), "e1"},
        {"game2015.php", form({{"player", "1001"}, {"playerName", "x"}, {"oppNot", ""}}), "e1"},
        {"game2015.php", "player=1003&playerName=x&oppNot=&deck=%zz", "e1"},
        {"game2015.php", "player=1003&player=1004&playerName=x&oppNot=&deck=" + deck, "e1"},
        {"gameScoreUpdate.php", resultBody(id, "1720", "301", "1002"), "e5"},
        {"gameScoreUpdate.php", resultBody(id, "1378", "-1", "1002"), "e5"},
        {"gameScoreUpdate.php", resultBody(id, "2", "0", "1002"), "e5"},
        {"gameScoreUpdate.php", resultBody(id, "1679", "0", "1002"), "e5"},
        {"gameScoreUpdate.php", resultBody(id, "1300", "42", "1002"), "e5"},
        {"gameScoreUpdate.php", resultBody(id, "12a", "0", "1002"), "e1"},
        {"gameScoreUpdate.php", resultBody(id, "99999999999999999999", "0", "1002"), "e1"},
        {"gameScoreUpdate.php", resultBody("", "3", "0", "1002"), "e1"},
        {"gameScoreUpdate.php", resultBody(id, "3", "0", "1003"), "e4"},
        {"gameScoreUpdate.php", resultBody("999999", "3", "0", "1002"), "e3"},
        {"gameSawUpdate.php", form({{"playerID", "1002"}, {"id", "x"}}), "e1"},
        {"leaderboardSelect.php", boardBody("3", "1", "1", "500"), "e1"},
        {"leaderboardSelect.php", boardBody("1", "0", "1", "500"), "e1"},
        {"leaderboardSelect.php", boardBody("1", "1", "2", "500"), "e1"},
        {"leaderboardSelect.php", boardBody("1", "1", "1", "-5"), "e1"},
        {"leaderboardSelect.php", boardBody("1", "1", "1", "1e3"), "e1"},
        {"leaderboardSelect.php", boardBody("1", "1", "1", "500", "bad \xff name"), "e1"},
        {"ELO.php", form({{"id", ""}}), "e1"},
        {"coinsUpdate.php", form({{"playerID", "abc"}}), "e1"},
        {"createUser.php", createBody("1003", "C", "NULL", "NULL", "short"), "e1"},
        {"createUser.php", createBody("1003", "", "NULL", "NULL", digest), "e1"},
        {"createUser.php", createBody("1003", "C\x01", "NULL", "NULL", digest), "e1"},
        {"createUser.php", createBody(std::string(21, '1'), "C", "NULL", "NULL", digest), "e1"},
        {"createUser.php", createBody("1003", "C", "0", "NULL", digest), "e1"},
        {"createUser.php", createBody("1003", "C", "NULL", "1004", "1004"), "e1"},
        {"createUser.php", createBody("1003", "A", "NULL", "NULL", digest), "e2"},
        {"createUser.php", createBody("1001", "C", "NULL", "NULL", digest), "e4"},
        {"updatePlayerCountry.php",
         form({{"id", "1001"}, {"player1", "A"}, {"country", "abc"}, {"fbID", "1001"}}), "e1"},
    };
    const std::string before = observableState(server, {"1001", "1002"});
    for (const BadRequest& bad : cases) {
        Reply reply = server.postRaw("/BrindleSolitaire/php/" + bad.endpoint, bad.body,
                                     bearerOfNamedPlayer(bad.body));
        EXPECT_EQ(reply.body, bad.answer) << bad.endpoint << " " << bad.body;
        EXPECT_NE(reply.status, 500);
        EXPECT_EQ(observableState(server, {"1001", "1002"}), before)
            << bad.endpoint << " " << bad.body;
    }
    // No refused start left a waiting game behind, and no refused account was made.
    ASSERT_EQ(makeFacebookPlayer(server, "1005", "E"), "OK");
    EXPECT_EQ(start(server, "1005", deck)[0], 1);
    EXPECT_EQ(server.post("checkUser.php", {{"id", "1003"}, {"fbToken", "good-1003"}}).body, "e3");
    EXPECT_EQ(server.post("coinsUpdate.php", {{"playerID", "1001"}}).body, "OK");
}

} // namespace
} // namespace servertest
