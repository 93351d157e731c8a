// Reading the game list: the records, the opponent the next start avoids, the state words and
// the result rows handed to the result screen.

#include "game_rows.h"

#include "online/challenge_games.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Builds one game per character, the first character being the top of the list. "A B" gives three
// games, the middle one with a null opponent id.
std::vector<ChallengeGame> gamesAgainst(const std::string& opponents) {
    json rows = json::array();
    for (char id : opponents) {
        GameRow row;
        // A blank stands for a row without an opponent id.
        row.opponentID = id == ' ' ? json() : json(std::string(1, id));
        rows.push_back(row.json());
    }
    return *readChallengeGames(rows);
}

TEST(RepeatOpponent, AvoidsThreeInARowAtTheTopOrMoreThanHalf) {
    struct Case {
        const char* opponents;
        const char* avoided;
    };
    // "ABACA" has A in 3 of 5 games, more than half, but "ABAC" has it in 2 of 4, which is not
    // enough. In the two long lists B has 6 of 10 and then 5 of 10; the second also shows that
    // three in a row further down do not count.
    for (const Case& c : {Case{"AAABC", "A"}, Case{"ABACA", "A"}, Case{"ABAC", ""}, Case{"AB", ""},
                          Case{"BAAA", "A"}, Case{"A A A", "A"}, Case{"", ""},
                          Case{"ABABABBBBA", "B"}, Case{"ABABABBBAA", ""}}) {
        auto games = gamesAgainst(c.opponents);
        EXPECT_EQ(avoidedOpponent(games), c.avoided) << c.opponents;
    }
}

TEST(RepeatOpponent, CountsEachTakenGamesOpponent) {
    auto games = gamesAgainst("ABACA");
    // Called for what it writes into the games; the returned id is not needed here.
    avoidedOpponent(games);
    std::vector<int> counts;
    for (const auto& game : games)
        counts.push_back(game.counter);
    // Each game holds the total for its own opponent, not a running count: A appears three times,
    // so all three of its games say 3.
    EXPECT_EQ(counts, (std::vector<int>{3, 1, 3, 1, 3}));
}

TEST(GameList, ReadsNumbersAsNumbersOrTextAndRefusesWhatIsNotRows) {
    json row = GameRow{}.json();
    // Positions 2, 7 and 8 hold the status, the player's score and the player's hands. Digits in
    // text are read as numbers, while text that is no number leaves just that field absent and the
    // row valid.
    row[2] = "9";
    row[7] = "1500";
    row[8] = "x";
    auto games = readChallengeGames(json::array({row}));
    ASSERT_TRUE(games);
    EXPECT_EQ(games->at(0).status, 9);
    EXPECT_EQ(games->at(0).myScore, 1500);
    EXPECT_FALSE(games->at(0).myHands);
    // A short row leaves the rest absent.
    games = readChallengeGames(json::parse(R"([[3, "bob", 9]])"));
    ASSERT_TRUE(games);
    EXPECT_TRUE(games->at(0).opponentCountry.is_null());
    EXPECT_FALSE(games->at(0).myELO);
    // An object, a list whose items are not rows and a bare text are each refused as a whole,
    // which differs from an empty list of games.
    for (const char* answer : {R"({"a": 1})", R"([1, 2])", R"("text")"})
        EXPECT_FALSE(readChallengeGames(json::parse(answer))) << answer;
}

TEST(StateWords, FollowTheFirstMatchingState) {
    struct Case {
        int status, saw, meWon;
        std::string opponent;
        const char* word;
        int r, g, b;
        bool pulses;
        const char* shown;
    };
    // The first two cases differ only in meWon and both say "New!", so the outcome stays hidden
    // until the game was seen. Status 1 says "Disc." even for a seen game with meWon 1, so that
    // check comes before the outcome. The opponent's name is hidden while waiting, and an empty
    // name also shows as question marks.
    for (const Case& c : {Case{9, 0, 2, "bob", "New!", 255, 200, 0, true, "bob"},
                          Case{9, 0, 1, "bob", "New!", 255, 200, 0, true, "bob"},
                          Case{0, 0, 0, "bob", "Waiting", 255, 255, 255, false, "???"},
                          Case{2, 0, 0, "bob", "Disc.", 255, 70, 0, false, "-----------"},
                          Case{1, 1, 1, "bob", "Disc.", 255, 70, 0, false, "-----------"},
                          Case{9, 1, 3, "bob", "Draw", 255, 255, 0, false, "bob"},
                          Case{9, 1, 1, "bob", "Won", 0, 255, 0, false, "bob"},
                          Case{9, 1, 2, "", "Lost", 255, 0, 0, false, "???"}}) {
        GameRow row;
        row.status = c.status;
        row.saw = c.saw;
        row.meWon = c.meWon;
        row.opponent = c.opponent;
        // auto copies the game out of the temporary list; a reference would dangle after this
        // line.
        auto game = readChallengeGames(json::array({row.json()}))->at(0);
        auto state = stateWord(game);
        EXPECT_EQ(state.word, c.word) << c.status << c.saw << c.meWon;
        // Compares the colour as one triple, so a failure shows all three parts.
        EXPECT_EQ(std::tie(state.r, state.g, state.b), std::tie(c.r, c.g, c.b)) << c.word;
        EXPECT_EQ(state.pulses, c.pulses) << c.word;
        EXPECT_EQ(shownOpponent(game), c.shown) << c.word;
    }
}

TEST(TempResult, RowsFollowTheHostsSideAndTheState) {
    Player player;
    player.username = "alice";
    struct Case {
        int status, isHost;
        json mine, theirs;
    };
    // In these cases each numeric ELO is 1500 plus the gameELO beside it: 8 gives 1508, -8 gives
    // 1492 and -20 gives 1480. With status 2 the loss is 20 and the opponent's row holds dashes
    // and no gameELO; with status 0 that row is an empty object, which is not the same as null.
    const Case cases[] = {
        // The joiner's change is the row's; the host's is its negation.
        {9,
         0,
         {{"name", "alice"},
          {"hands", 122},
          {"bankroll", 1500},
          {"ELO", 1508},
          {"gameELO", 8},
          {"winner", 1},
          {"gameID", 7},
          {"saw", 0},
          {"status", 9}},
         {{"name", "bob"}, {"hands", 0}, {"bankroll", 300}, {"ELO", 1492}, {"gameELO", -8}}},
        {9,
         1,
         {{"name", "alice"},
          {"hands", 122},
          {"bankroll", 1500},
          {"ELO", 1492},
          {"gameELO", -8},
          {"winner", 1},
          {"gameID", 7},
          {"saw", 0},
          {"status", 9}},
         {{"name", "bob"}, {"hands", 0}, {"bankroll", 300}, {"ELO", 1508}, {"gameELO", 8}}},
        {2,
         0,
         {{"name", "alice"},
          {"hands", 122},
          {"bankroll", 1500},
          {"ELO", 1480},
          {"gameELO", -20},
          {"winner", 1},
          {"gameID", 7},
          {"saw", 0},
          {"status", 2}},
         {{"name", ""}, {"hands", "-"}, {"bankroll", "-"}, {"ELO", "-"}}},
        {0,
         1,
         {{"name", "alice"},
          {"hands", 122},
          {"bankroll", 1500},
          {"ELO", 1492},
          {"gameELO", -8},
          {"winner", 1},
          {"gameID", 7},
          {"saw", 0},
          {"status", 0}},
         json::object()},
    };
    for (const auto& c : cases) {
        GameRow row;
        row.status = c.status;
        row.isHost = c.isHost;
        auto game = readChallengeGames(json::array({row.json()}))->at(0);
        auto result = makeTempResult(game, player);
        // Row 0 is the player's and row 1 the opponent's, whichever side hosted. Whole objects are
        // compared, so an extra or missing key fails as well as a wrong value.
        EXPECT_EQ(result["rows"][0], c.mine) << c.status << " " << c.isHost;
        EXPECT_EQ(result["rows"][1], c.theirs) << c.status << " " << c.isHost;
        // The country and the id lie beside the rows and stay filled in even when the opponent's
        // row is blank or empty.
        EXPECT_EQ(result["opponentCountry"], 44);
        EXPECT_EQ(result["opponentFB_id"], "NULL");
    }
}

} // namespace
