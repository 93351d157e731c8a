// Challenges through the wire format: matching, results, ratings, the lists, the deadline and
// many starters at once.

#include "players.h"
#include "protocol/rating.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>

namespace servertest {
namespace {

using nlohmann::json;

// Row positions of the game list, counted from 1 as the lobby reads them.
enum Pos {
    COL_GAME_ID = 1,
    COL_OPPONENT,
    COL_STATUS,
    // Position 4 is stepped over because no test here reads it. The explicit 5 restarts the count,
    // so the names below run on from there to 18 for COL_OPP_ID.
    COL_MATCH_DATE = 5,
    COL_SAW,
    COL_ELO,
    COL_MY_SCORE,
    COL_MY_HANDS,
    COL_MY_ELO,
    COL_OPP_SCORE,
    COL_OPP_HANDS,
    COL_OPP_ELO,
    COL_ME_WON,
    COL_IS_HOST,
    COL_OPP_COUNTRY,
    COL_OPP_FB,
    COL_OPP_ID
};

// Turns a position into an index, so COL_STATUS, which is 3, reads element 2. json's own at()
// throws on a row that is too short, which fails the test, while a plain [] on a const array would
// be undefined there.
const json& at(const json& row, Pos pos) {
    return row.at(pos - 1);
}

// For players who have exactly one game. The checks are EXPECTs, so the function still returns
// after a failure: with no game the caller gets an empty row, and its first at() then throws and
// ends the test.
json onlyGame(const ServerProcess& server, const std::string& player) {
    json list = games(server, player);
    EXPECT_TRUE(list.is_array());
    EXPECT_EQ(list.size(), 1u) << list;
    return list.empty() ? json::array() : list[0];
}

class ChallengeTest : public ::testing::Test {
  protected:
    FakeGraph graph;
    // Must stay below graph: the server is started with the graph's address, and members are
    // destroyed in reverse, so the server is gone before the service it asks.
    ServerProcess server{{"--facebook-graph-url", graph.url()}};

    // Runs before each test on a newly built fixture, so no test sees another's games through
    // these members. A failed ASSERT here keeps the test body from running. The country 44 comes
    // back later in the game rows and rating records.
    void SetUp() override {
        for (const auto& [id, name] : std::map<std::string, std::string>{
                 {"1001", "Ann"}, {"1002", "Bob"}, {"1003", "Cy"}, {"1004", "Di"}})
            ASSERT_EQ(makeFacebookPlayer(server, id, name, "44"), "OK");
    }
};

TEST_F(ChallengeTest, WholeChallengeDecidesRatesAndListsBothSides) {
    std::string hostDeck = shuffledDeck(1);
    json hosted = start(server, "1001", hostDeck);
    ASSERT_EQ(hosted.size(), 2u) << hosted;
    EXPECT_EQ(hosted[0], 1);
    long long game = hosted[1];

    json joined = start(server, "1002", shuffledDeck(2));
    ASSERT_EQ(joined.size(), 3u) << joined;
    EXPECT_EQ(joined[0], 0);
    EXPECT_EQ(joined[1], game);
    EXPECT_EQ(joined[2], hostDeck); // the host's deal, exactly as it was sent

    EXPECT_EQ(report(server, game, "1001", 1420, 42), "OK");
    json waiting = onlyGame(server, "1002");
    EXPECT_EQ(at(waiting, COL_STATUS), 0);
    EXPECT_EQ(at(waiting, COL_OPP_SCORE), 0) << "the host's score shows before the game is decided";
    // A repeat of a stored result is accepted and changes nothing.
    EXPECT_EQ(report(server, game, "1001", 105, 0), "OK");

    EXPECT_EQ(report(server, game, "1002", 595, 0), "OK");
    int change = protocol::calcELO(0.0, 1500, 1500);
    json host = onlyGame(server, "1001");
    json joiner = onlyGame(server, "1002");
    for (const json& row : {host, joiner}) {
        EXPECT_EQ(at(row, COL_GAME_ID), game);
        EXPECT_EQ(at(row, COL_STATUS), 9);
        EXPECT_EQ(at(row, COL_ELO), change);
        EXPECT_EQ(at(row, COL_SAW), 0);
        EXPECT_EQ(at(row, COL_MY_ELO), 1500);
        EXPECT_EQ(at(row, COL_OPP_ELO), 1500);
        std::string date = at(row, COL_MATCH_DATE);
        EXPECT_EQ(date.size(), 19u);
        std::tm parsed{};
        std::istringstream(date) >> std::get_time(&parsed, "%Y-%m-%d %H:%M:%S");
        EXPECT_LE(std::llabs(timegm(&parsed) - std::time(nullptr)), 60)
            << "not the UTC time: " << date;
        EXPECT_EQ(at(row, COL_OPP_COUNTRY), 44);
    }
    EXPECT_LT(change, 0);
    EXPECT_EQ(at(host, COL_ME_WON), 1);
    EXPECT_EQ(at(host, COL_IS_HOST), 1);
    EXPECT_EQ(at(host, COL_MY_SCORE), 1420);
    EXPECT_EQ(at(host, COL_MY_HANDS), 42);
    EXPECT_EQ(at(host, COL_OPP_SCORE), 595);
    EXPECT_EQ(at(host, COL_OPPONENT), "Bob");
    EXPECT_EQ(at(host, COL_OPP_ID), "1002");
    EXPECT_EQ(at(host, COL_OPP_FB), "1002");
    EXPECT_NE(at(joiner, COL_ME_WON), 1);
    EXPECT_NE(at(joiner, COL_ME_WON), 3);
    EXPECT_EQ(at(joiner, COL_IS_HOST), 0);
    EXPECT_EQ(at(joiner, COL_MY_SCORE), 595);
    EXPECT_EQ(at(joiner, COL_OPP_SCORE), 1420);
    EXPECT_EQ(at(joiner, COL_OPP_HANDS), 42);
    EXPECT_EQ(at(joiner, COL_OPPONENT), "Ann");

    EXPECT_EQ(rating(server, "1001"), json::parse(R"([[1508,1,0,0,"Ann",44,0]])"));
    EXPECT_EQ(rating(server, "1002"), json::parse(R"([[1492,0,1,0,"Bob",44,0]])"));

    // The seen mark is the player's own; marking again changes nothing and is still "OK".
    auto markSeen = [&](const std::string& player) {
        return server
            .post("gameSawUpdate.php", {{"playerID", player}, {"id", std::to_string(game)}})
            .body;
    };
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(markSeen("1001"), "OK") << "mark " << time;
        EXPECT_EQ(at(onlyGame(server, "1001"), COL_SAW), 1);
        EXPECT_EQ(at(onlyGame(server, "1002"), COL_SAW), 0);
    }
    EXPECT_EQ(markSeen("1002"), "OK");
    EXPECT_EQ(at(onlyGame(server, "1002"), COL_SAW), 1);
    EXPECT_EQ(at(onlyGame(server, "1001"), COL_SAW), 1);

    // A second game is entered at the new ratings, and rated from them.
    long long second = start(server, "1002", shuffledDeck(3))[1];
    EXPECT_EQ(start(server, "1001", shuffledDeck(4))[1], second);
    EXPECT_EQ(report(server, second, "1001", 21, 0), "OK");
    EXPECT_EQ(report(server, second, "1002", 1378, 0), "OK");
    json rematch = games(server, "1002")[0];
    EXPECT_EQ(at(rematch, COL_MY_ELO), 1492);
    EXPECT_EQ(at(rematch, COL_OPP_ELO), 1508);
    int rematchChange = protocol::calcELO(0.0, 1508, 1492); // for the joiner, who lost
    EXPECT_EQ(at(rematch, COL_ELO), rematchChange);
    EXPECT_EQ(rating(server, "1002")[0][0], 1492 - rematchChange);
    EXPECT_EQ(games(server, "1002")[1][0], game) << "the list is newest first";
}

// Keeps Ann's second game open while her first one is decided. Her rating thus moves between her
// entering the second game and Cy joining it, which tells the entry rating apart from the current
// one.
TEST_F(ChallengeTest, EntryRatingsAreTheRatingsWhenEachPlayerEntered) {
    long long first = start(server, "1001", shuffledDeck(1))[1];
    start(server, "1002", shuffledDeck(2));
    long long second = start(server, "1001", shuffledDeck(3))[1]; // Ann enters at 1500
    EXPECT_EQ(report(server, first, "1001", 1378, 0), "OK");
    EXPECT_EQ(report(server, first, "1002", 3, 0), "OK"); // Ann is now at 1508
    // Bob took the first game, so Ann's second is the one still waiting and Cy gets it.
    EXPECT_EQ(start(server, "1003", shuffledDeck(4))[1], second);
    EXPECT_EQ(report(server, second, "1001", 3, 0), "OK");
    EXPECT_EQ(report(server, second, "1003", 1378, 0), "OK");
    json row = onlyGame(server, "1003");
    EXPECT_EQ(at(row, COL_OPP_ELO), 1500);
    EXPECT_EQ(at(row, COL_ELO), protocol::calcELO(1.0, 1500, 1500));
    // The change is computed from the entry rating 1500 but applied to the current 1508. With a
    // change of 8 Ann ends at 1500; setting her to entry rating minus change would give 1492 and
    // lose her first win.
    EXPECT_EQ(rating(server, "1001")[0][0], 1508 - protocol::calcELO(1.0, 1500, 1500));
}

// The scores are equal at 1678 while the bonuses are 300 and 0, so the outcome must come from the
// score alone. The joiner reports first here, which must not matter either.
TEST_F(ChallengeTest, DrawIsCountedAsATieForBoth) {
    long long game = start(server, "1001", shuffledDeck(1))[1];
    start(server, "1002", shuffledDeck(2));
    EXPECT_EQ(report(server, game, "1002", 1678, 300), "OK");
    EXPECT_EQ(report(server, game, "1001", 1678, 0), "OK"); // a resent win with the bonus inside
    for (const std::string player : {"1001", "1002"}) {
        json row = onlyGame(server, player);
        EXPECT_EQ(at(row, COL_ME_WON), 3);
        // Both entered at 1500, and a draw between equal ratings moves neither.
        EXPECT_EQ(at(row, COL_ELO), 0);
        EXPECT_EQ(rating(server, player)[0][3], 1) << "ties of " << player;
    }
}

TEST_F(ChallengeTest, MatchingSkipsOwnGamesAndTheExcludedOpponent) {
    long long annFirst = start(server, "1001", shuffledDeck(1))[1];
    json annSecond = start(server, "1001", shuffledDeck(2));
    EXPECT_EQ(annSecond[0], 1) << "a player never joins his own game";

    // The two waiting games are both Ann's, whom Bob excludes, so he opens a third one instead of
    // joining.
    json bob = start(server, "1002", shuffledDeck(3), "1001");
    EXPECT_EQ(bob[0], 1) << "Bob must not be matched with Ann";

    // Ann's two games and Bob's are waiting. Cy excludes Bob, which leaves Ann's pair to choose
    // from.
    json cy = start(server, "1003", shuffledDeck(4), "1002");
    EXPECT_EQ(cy[0], 0);
    EXPECT_EQ(cy[1], annFirst) << "the oldest waiting game is joined first";

    // Ann's second game is older than Bob's but excluded, so Di must pass over it and take Bob's.
    json di = start(server, "1004", shuffledDeck(5), "1001");
    EXPECT_EQ(di[0], 0);
    EXPECT_EQ(di[1], bob[1]);
}

TEST_F(ChallengeTest, ResultsAreTakenOnlyFromTheTwoPlayers) {
    long long game = start(server, "1001", shuffledDeck(1))[1];
    start(server, "1002", shuffledDeck(2));
    // Cy exists as a player but is not in this game, which gives e4. The next call names a game
    // that does not exist, which gives e3 even for Ann.
    EXPECT_EQ(report(server, game, "1003", 105, 0), "e4");
    EXPECT_EQ(report(server, game + 100, "1001", 105, 0), "e3");
    EXPECT_EQ(
        server.post("gameSawUpdate.php", {{"playerID", "1003"}, {"id", std::to_string(game)}}).body,
        "e4");
    // The refused 105 must not have been stored: Ann's own score is still 0.
    EXPECT_EQ(at(onlyGame(server, "1001"), COL_MY_SCORE), 0);
}

TEST(ChallengeDeadline, UnreportedResultsCloseTheGameAndCostTwentyPoints) {
    FakeGraph graph;
    ServerProcess server({"--facebook-graph-url", graph.url(), "--result-deadline", "2"});
    for (const std::string id : {"2001", "2002", "2003", "2004", "2005", "2006", "2007"})
        ASSERT_EQ(makeFacebookPlayer(server, id, "n" + id), "OK");
    struct Case {
        std::string host, joiner;
        bool hostReports, joinerReports;
        int status;
    };
    // The status tells whose result is missing: 1 for the host, 2 for the joiner, and 3, their
    // sum, for both.
    std::vector<Case> cases = {{"2001", "2002", true, false, 2},
                               {"2003", "2004", false, true, 1},
                               {"2005", "2006", false, false, 3}};
    std::vector<long long> ids;
    for (const Case& c : cases) {
        long long game = start(server, c.host, shuffledDeck(1))[1];
        // Each pair is completed before the next host starts. Otherwise that host would join the
        // waiting game instead of opening one, and the ids would no longer match the cases.
        ASSERT_EQ(start(server, c.joiner, shuffledDeck(2))[1], game);
        if (c.hostReports) {
            EXPECT_EQ(report(server, game, c.host, 300, 0), "OK");
        }
        if (c.joinerReports) {
            EXPECT_EQ(report(server, game, c.joiner, 300, 0), "OK");
        }
        ids.push_back(game);
    }
    // Opened after the pairs are complete, so none of the players above can be matched into it.
    long long neverJoined = start(server, "2007", shuffledDeck(3))[1];

    // Waits for the server's sweep, which runs several times per deadline.
    auto closedAll = [&] {
        for (const Case& c : cases)
            if (games(server, c.host)[0][COL_STATUS - 1] == 0) return false;
        return true;
    };
    // Gives up after 300 rounds of 50 ms, some 15 seconds plus the requests. Running out of time
    // is not reported here; the status checks below then fail.
    for (int i = 0; i < 300 && !closedAll(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(games(server, c.host)[0][COL_STATUS - 1], c.status);
        EXPECT_EQ(games(server, c.joiner)[0][COL_STATUS - 1], c.status);
        // A player who reported stays at 1500 even though the opponent did not; one who stayed
        // silent drops to 1480.
        EXPECT_EQ(rating(server, c.host)[0][0], c.hostReports ? 1500 : 1480);
        EXPECT_EQ(rating(server, c.joiner)[0][0], c.joinerReports ? 1500 : 1480);
        // The missing result can no longer come in; the stored one is still acknowledged.
        EXPECT_EQ(report(server, ids[i], c.hostReports ? c.joiner : c.host, 300, 0), "e4");
        if (c.hostReports) {
            EXPECT_EQ(report(server, ids[i], c.host, 300, 0), "OK");
        }
    }
    json waiting = games(server, "2007")[0];
    EXPECT_EQ(waiting[COL_GAME_ID - 1], neverJoined);
    EXPECT_EQ(waiting[COL_STATUS - 1], 0) << "a game nobody joined keeps waiting for a joiner";
    EXPECT_EQ(rating(server, "2007")[0][0], 1500);
    // The waiting game is not merely listed: a new starter is still matched into it.
    EXPECT_EQ(start(server, "2001", shuffledDeck(4))[1], neverJoined);
}

TEST(ChallengeConcurrency, TwoHundredStartersAtOnceMakeOneJoinerPerGame) {
    FakeGraph graph;
    // Two hundred players, who here all share one address.
    ServerProcess server(
        {"--facebook-graph-url", graph.url(), "--connections-per-address", "1000"});
    constexpr int PLAYERS = 200;
    std::vector<std::string> ids;
    for (int i = 0; i < PLAYERS; ++i)
        ids.push_back(std::to_string(3000 + i));
    for (const auto& id : ids)
        ASSERT_EQ(makeFacebookPlayer(server, id, "n" + id), "OK");

    std::vector<json> answers(PLAYERS);
    std::vector<std::thread> starters;
    for (int i = 0; i < PLAYERS; ++i)
        starters.emplace_back([&, i] {
            Reply reply = server.post("game2015.php", {{"player", ids[i]},
                                                       {"playerName", "n"},
                                                       {"deck", shuffledDeck(i)},
                                                       {"oppNot", ""}});
            answers[i] = json::parse(reply.body, nullptr, false);
            if (answers[i].is_discarded())
                answers[i] = std::to_string(reply.status) + " " + reply.body;
        });
    for (auto& starter : starters)
        starter.join();

    std::map<long long, std::vector<std::string>> hosts, joiners;
    for (int i = 0; i < PLAYERS; ++i) {
        ASSERT_TRUE(answers[i].is_array() && answers[i].size() >= 2) << answers[i];
        (answers[i][0] == 1 ? hosts : joiners)[answers[i][1].get<long long>()].push_back(ids[i]);
    }
    for (const auto& [game, joined] : joiners) {
        ASSERT_EQ(joined.size(), 1u) << "game " << game << " has several joiners";
        ASSERT_EQ(hosts[game].size(), 1u) << "game " << game;
        EXPECT_NE(hosts[game][0], joined[0]) << "a player was matched with himself";
        // Both players see the same pairing in their lists.
        json row = games(server, joined[0])[0];
        EXPECT_EQ(row[COL_OPP_ID - 1], hosts[game][0]);
    }
    EXPECT_GE(joiners.size(), 1u);
}

} // namespace
} // namespace servertest
