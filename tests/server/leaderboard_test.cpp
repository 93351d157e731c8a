// The two leaderboards: uploads, true ranks with ties, the page around a player, countries and
// the 20-row bound.

#include "players.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using nlohmann::json;

constexpr int TOP = 1, AROUND = 2;
constexpr int RATINGS = 1, SCORES = 2;
constexpr int COUNTRY = 0, WORLD = 1;

std::vector<long long> column(const json& rows, size_t index) {
    std::vector<long long> values;
    for (const auto& row : rows)
        values.push_back(row.at(index).is_string() ? std::stoll(row.at(index).get<std::string>())
                                                   : row.at(index).get<long long>());
    return values;
}

class LeaderboardTest : public ::testing::Test {
  protected:
    FakeGraph graph;
    ServerProcess server{{"--facebook-graph-url", graph.url()}};

    // Players 100..100+n-1; player i has the score `scores[i]` and the country `countries[i]`.
    void makePlayers(const std::vector<long long>& scores, const std::vector<int>& countries) {
        for (size_t i = 0; i < scores.size(); ++i) {
            std::string id = std::to_string(100 + i);
            ASSERT_EQ(makeFacebookPlayer(server, id, "n" + id, std::to_string(countries[i])), "OK");
            if (scores[i] > 0) {
                ASSERT_TRUE(
                    board(server, id, TOP, SCORES, WORLD, std::to_string(scores[i])).is_array());
            }
        }
    }
};

TEST_F(LeaderboardTest, UploadsAddUpOnEitherBoardForKnownPlayersOnly) {
    makePlayers({0}, {44});
    board(server, "100", TOP, RATINGS, WORLD, "250");
    board(server, "100", AROUND, SCORES, COUNTRY, "50");
    json rows = board(server, "100", TOP, SCORES, WORLD);
    EXPECT_EQ(rows, json::parse(R"([[1,"n100",300,"100","100",44]])"));
    // Nobody (player 0) and an unknown id hold no session to upload with.
    EXPECT_EQ(server
                  .post("leaderboardSelect.php", {{"player", "0"},
                                                  {"type", "1"},
                                                  {"leaderboardID", "2"},
                                                  {"score", "999"},
                                                  {"playerName", ""},
                                                  {"world", "1"}})
                  .body,
              "e4");
    EXPECT_EQ(server
                  .post("leaderboardSelect.php", {{"player", "4242"},
                                                  {"type", "1"},
                                                  {"leaderboardID", "2"},
                                                  {"score", "999"},
                                                  {"playerName", ""},
                                                  {"world", "1"}})
                  .body,
              "e4");
    EXPECT_EQ(board(server, "100", TOP, SCORES, WORLD), rows);
    EXPECT_EQ(server
                  .post("leaderboardSelect.php", {{"player", "4242"},
                                                  {"type", "2"},
                                                  {"leaderboardID", "2"},
                                                  {"playerName", ""},
                                                  {"world", "1"}})
                  .body,
              "e3");
}

TEST_F(LeaderboardTest, RanksAreTrueWithTiesSharingARank) {
    makePlayers({900, 800, 800, 700, 0, 0}, {1, 1, 2, 2, 2, 1});
    json top = board(server, "100", TOP, SCORES, WORLD);
    EXPECT_EQ(column(top, 2), (std::vector<long long>{900, 800, 800, 700, 0, 0}));
    EXPECT_EQ(column(top, 0), (std::vector<long long>{1, 2, 2, 4, 5, 5}));
    json around = board(server, "103", AROUND, SCORES, WORLD);
    EXPECT_EQ(column(around, 0), column(top, 0));
    // Everyone starts at the same rating: one shared first place.
    EXPECT_EQ(column(board(server, "104", AROUND, RATINGS, WORLD), 0),
              (std::vector<long long>(6, 1)));
}

TEST_F(LeaderboardTest, CountryBoardsHoldOnlyThePlayersCountry) {
    makePlayers({900, 800, 800, 700, 0, 0}, {1, 1, 2, 2, 2, 1});
    json country = board(server, "102", TOP, SCORES, COUNTRY);
    EXPECT_EQ(column(country, 3), (std::vector<long long>{102, 103, 104}));
    EXPECT_EQ(column(country, 0), (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(column(country, 5), (std::vector<long long>{2, 2, 2}));
    // Moving to another country moves the player's rank there.
    ASSERT_EQ(server
                  .post("updatePlayerCountry.php",
                        {{"id", "100"}, {"player1", "n100"}, {"country", "2"}, {"fbID", "100"}})
                  .body,
              "OK");
    EXPECT_EQ(column(board(server, "103", AROUND, SCORES, COUNTRY), 0),
              (std::vector<long long>{1, 2, 3, 4}));
    EXPECT_EQ(column(board(server, "101", AROUND, SCORES, COUNTRY), 3),
              (std::vector<long long>{101, 105}));
}

TEST_F(LeaderboardTest, PagesHoldTwentyRowsAroundThePlayer) {
    std::vector<long long> scores;
    for (int i = 0; i < 45; ++i)
        scores.push_back(1000 - 10 * i); // player 100 + i is at rank i + 1
    makePlayers(scores, std::vector<int>(45, 7));
    json top = board(server, "130", TOP, SCORES, WORLD);
    EXPECT_EQ(top.size(), 20u);
    EXPECT_EQ(column(top, 0).front(), 1);
    EXPECT_EQ(column(top, 0).back(), 20);

    json middle = board(server, "130", AROUND, SCORES, WORLD);
    ASSERT_EQ(middle.size(), 20u);
    std::vector<long long> ranks = column(middle, 0);
    EXPECT_EQ(ranks.front(), 22);
    EXPECT_EQ(ranks.back(), 41);
    EXPECT_EQ(column(middle, 3)[9], 130) << "the player is in the middle of the page";

    EXPECT_EQ(column(board(server, "101", AROUND, SCORES, WORLD), 0).front(), 1);
    std::vector<long long> last = column(board(server, "144", AROUND, SCORES, COUNTRY), 0);
    ASSERT_EQ(last.size(), 20u);
    EXPECT_EQ(last.front(), 26);
    EXPECT_EQ(last.back(), 45);
}

// Seeded players are counted in bulk; their ranks must agree with the order of the board, also
// after a second seeding on top and a live change.
TEST_F(LeaderboardTest, SeededPlayersAreRankedAsTheyStand) {
    for (const char* seed : {"1", "2"})
        ASSERT_EQ(server.runSubcommand("seed", {"--players", "30", "--seed", seed}), 0);
    makePlayers({1234}, {7});
    for (int boardId : {RATINGS, SCORES}) {
        json top = board(server, "100", TOP, boardId, WORLD);
        ASSERT_EQ(top.size(), 20u);
        // The tenth player's page starts at the top of the board: the same twenty rows.
        std::string tenth = std::to_string(column(top, 3)[9]);
        EXPECT_EQ(board(server, tenth, AROUND, boardId, WORLD), top) << "board " << boardId;
    }
}

} // namespace
} // namespace servertest
