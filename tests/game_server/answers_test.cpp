// How each answer of the game server reads: refusal codes exactly as sent, "OK" once trimmed,
// JSON arrays by position with numbers as JSON numbers or as numeric text.

#include "online/answer_values.h"
#include "online/challenge_games.h"
#include "online/challenge_requests.h"
#include "online/game_server.h"
#include "online/leaderboard_request.h"
#include "online/profile_requests.h"

#include "protocol/deck_text.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Filling through the reverse iterators puts 1 in the last slot and 52 in the first, so every call
// gives the same full deck. The tests can therefore build the expected text again and compare it
// with what was read.
std::string hostDeal() {
    protocol::Deck deck;
    std::iota(deck.rbegin(), deck.rend(), 1); // 52 .. 1
    return protocol::encodeDeck(deck);
}

TEST(ServerAnswers, OkIsTrimmedButNotCaseFolded) {
    // Spaces, tabs, carriage returns and newlines are dropped at both ends before the comparison.
    for (const char* ok : {"OK", " OK\n", "\r\nOK\t "})
        EXPECT_TRUE(isOkAnswer(ok)) << ok;
    // Only the ends are trimmed, so the space inside "O K" still spoils the match, and so does an
    // empty body.
    for (const char* other : {"ok", "Ok", "", "OK!", "O K", "e4"})
        EXPECT_FALSE(isOkAnswer(other)) << other;
}

// Reads the answer to a started game, an array led by 1 for the host or 0 for the joiner, then the
// game's number, then, for a joiner, the host's deal.
TEST(ServerAnswers, StartingAChallenge) {
    struct Case {
        std::string body;
        Answer kind;
        std::string code;
        bool isHost;
        int gameID;
    };
    // The deal travels as a string inside the array, not as a nested array, so it is encoded first
    // and then quoted by dump().
    const std::string joined = nlohmann::json::array({0, 56, hostDeal()}).dump();
    const std::string joinedAsText = nlohmann::json::array({"0", "56", hostDeal()}).dump();
    // The codes e4 and e6 pass through as sent, while whatever cannot be read becomes "e0".
    // Refusal codes are not trimmed, unlike "OK", so " e4" also ends as "e0".
    const std::vector<Case> cases = {
        {"[1,55]", Answer::Accepted, "", true, 55},
        {R"(["1","55"])", Answer::Accepted, "", true, 55},
        {joined, Answer::Accepted, "", false, 56},
        {joinedAsText, Answer::Accepted, "", false, 56},
        {"e4", Answer::Refused, "e4", false, 0},
        {"e6", Answer::Refused, "e6", false, 0},
        {"[1]", Answer::Refused, "e0", false, 0},
        {"e7", Answer::Refused, "e0", false, 0},
        {" e4", Answer::Refused, "e0", false, 0},
        {R"(["x",55])", Answer::Refused, "e0", false, 0},
        {"[1,5.5]", Answer::Refused, "e0", false, 0},
        {"[0,56]", Answer::Refused, "e0", false, 0},              // joined without a deal
        {R"([0,56,"[1,1,1]"])", Answer::Refused, "e0", false, 0}, // a deal that is no deck
        {"<html>busy</html>", Answer::Refused, "e0", false, 0},
        {"", Answer::Refused, "e0", false, 0},
    };
    for (const Case& c : cases) {
        // A refusal must leave the other fields at their defaults. "[1]" starts like a host's
        // answer but has no game number, so isHost stays false and gameID stays 0.
        InsertGameAnswer answer = readInsertGameAnswer(c.body);
        EXPECT_EQ(answer.kind, c.kind) << c.body;
        EXPECT_EQ(answer.code, c.code) << c.body;
        EXPECT_EQ(answer.isHost, c.isHost) << c.body;
        EXPECT_EQ(answer.gameID, c.gameID) << c.body;
    }
    // The joiner plays exactly the host's deal.
    EXPECT_EQ(protocol::encodeDeck(readInsertGameAnswer(joined).hostDeck), hostDeal());
}

TEST(ServerAnswers, TheGameList) {
    EXPECT_EQ(readGameListAnswer("e1").kind, Answer::Refused);
    EXPECT_EQ(readGameListAnswer("e1").code, "e1");
    // An empty array means that no games are listed, which is an accepted answer and not a
    // failure.
    EXPECT_EQ(readGameListAnswer("[]").kind, Answer::Accepted);
    EXPECT_TRUE(readGameListAnswer("[]").rows.empty());
    auto rows = readGameListAnswer(R"([[7,"bo",9,"p1","2026-12-24 10:00:00",0]])");
    ASSERT_EQ(rows.kind, Answer::Accepted);
    // Rows stay JSON values addressed by position from 0, so the name is element 1.
    EXPECT_EQ(rows.rows.at(0).at(1), "bo");
    // NotJson also covers valid JSON of the wrong shape, such as an object, and the code "e2",
    // which this reader does not take as a refusal although it takes "e1".
    for (const char* down : {"<html>502</html>", "", "{\"a\":1}", "e2", "[1,"})
        EXPECT_EQ(readGameListAnswer(down).kind, Answer::NotJson) << down;
}

TEST(ServerAnswers, LeaderboardRowsByPosition) {
    auto page = readLeaderboardAnswer(
        R"([[1,"ada",1620,"17660000000001","NULL",13],["2","bo","1500",1020,"0"]])");
    ASSERT_EQ(page.kind, Answer::Accepted);
    ASSERT_EQ(page.rows.size(), 2u);
    EXPECT_EQ(page.rows[0].no, 1);
    EXPECT_EQ(page.rows[0].id, "17660000000001");
    EXPECT_EQ(page.rows[0].country, 13);
    EXPECT_EQ(page.rows[1].no, 2);
    EXPECT_EQ(page.rows[1].value, 1500);
    EXPECT_EQ(page.rows[1].id, "1020");
    EXPECT_EQ(page.rows[1].fbID, "0");
    EXPECT_EQ(page.rows[1].country, 197); // absent

    EXPECT_EQ(readLeaderboardAnswer("e3").kind, Answer::Refused);
    EXPECT_EQ(readLeaderboardAnswer("e3").code, "e3");
    for (const char* broken :
         {"e7", "<html>", R"([[1,"ada"]])", R"([["one","ada",1,"2"]])", "[1]",
          R"([[-1,"ada",-5,"-3"]])", R"([[0,"ada",5,"3"]])", R"([[1,"ada",5,"-3"]])",
          R"([[1.5,"ada",5,"3"]])", R"([[1,"ada",1e300,"3"]])", R"([[1,"ada",5,"0x9"]])"}) {
        auto answer = readLeaderboardAnswer(broken);
        EXPECT_EQ(answer.kind, Answer::NotJson) << broken;
        EXPECT_TRUE(answer.rows.empty()) << broken;
    }
}

TEST(ServerAnswers, TheRatingRecordAndTheCoins) {
    // A player without a record gets an empty array, which is accepted and leaves the starting
    // values: rating 1500 and no coins.
    auto none = readRatingAnswer("[]");
    EXPECT_EQ(none.kind, Answer::Accepted);
    EXPECT_EQ(none.rating, 1500);
    EXPECT_EQ(none.promoCoins, 0);
    // The positions are rating, wins, losses and ties, with the coins in the seventh place after
    // two elements that are not checked here.
    auto record = readRatingAnswer(R"([["1612","3",2,1,"ada",13,50]])");
    ASSERT_EQ(record.kind, Answer::Accepted);
    EXPECT_EQ(record.rating, 1612);
    EXPECT_EQ(record.wins, 3);
    EXPECT_EQ(record.losses, 2);
    EXPECT_EQ(record.ties, 1);
    EXPECT_EQ(record.promoCoins, 50);
    EXPECT_EQ(readRatingAnswer("e1").kind, Answer::Refused);
    for (const char* broken : {"<html>", "[[\"x\",1,1,1]]", "[5]", "{}"})
        EXPECT_EQ(readRatingAnswer(broken).kind, Answer::NotJson) << broken;

    EXPECT_EQ(readCoinsAnswer(" OK\n").kind, Answer::Accepted);
    auto refused = readCoinsAnswer("e4");
    EXPECT_EQ(refused.kind, Answer::Refused);
    // The refusal text is handed on unchanged as the message.
    EXPECT_EQ(refused.message, "e4");
}

TEST(ServerAnswers, ValuesReadAsTheServerMaySendThem) {
    using nlohmann::json;
    EXPECT_EQ(answerNumber(json(12)), 12);
    EXPECT_EQ(answerNumber(json("-3.5")), -3.5);
    // Numeric text must be a plain decimal number from end to end, so hex, outer spaces, nan and
    // inf give no value. A JSON true is not read as 1 either.
    for (const json& notNumber : {json("0x10"), json(" 12"), json("12 "), json("nan"), json("inf"),
                                  json(""), json(true), json(nullptr), json::array()})
        EXPECT_FALSE(answerNumber(notNumber)) << notNumber.dump();
    // 1e12 does not fit a 32-bit int, whose largest value is 2147483647, so the result is empty
    // and not a wrapped number.
    EXPECT_FALSE(answerInt(json(1e12)));
    // A whole number held as a double is written with all its digits, without exponent or decimal
    // point, which a long id needs to survive.
    EXPECT_EQ(answerText(json(17660000000001.0)), "17660000000001");
    // Text is passed on as it is, so leading zeros stay.
    EXPECT_EQ(answerText(json("007")), "007");
    EXPECT_EQ(answerText(json(nullptr)), "");
    // A position past the end, or a value that is no array, gives null and does not throw, so a
    // short answer can be probed without checking its size.
    EXPECT_TRUE(elementAt(json::array({1}), 2).is_null());
    EXPECT_TRUE(elementAt(json("text"), 1).is_null());
}

TEST(ServerAnswers, NestingPastTheBoundIsNoDocument) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(parseAnswer(nested(MAX_ANSWER_DEPTH)).is_array());
    for (int depth : {MAX_ANSWER_DEPTH + 1, 5000}) {
        std::string deep = nested(depth);
        EXPECT_TRUE(parseAnswer(deep).is_discarded()) << depth;
        EXPECT_EQ(readGameListAnswer(deep).kind, Answer::NotJson) << depth;
        EXPECT_EQ(readLeaderboardAnswer(deep).kind, Answer::NotJson) << depth;
        EXPECT_EQ(readRatingAnswer(deep).kind, Answer::NotJson) << depth;
        EXPECT_EQ(readInsertGameAnswer(deep).code, "e0") << depth;
    }
    // Deep inside a row as well as at the top; objects count like arrays.
    std::string inRow = R"([[7,"bo",)" + nested(3000) + "]]";
    EXPECT_EQ(readGameListAnswer(inRow).kind, Answer::NotJson);
    EXPECT_TRUE(parseAnswer(std::string(3000, '{') + "}").is_discarded());
    EXPECT_TRUE(parseAnswer(R"({"a":)" + nested(20) + "}").is_discarded());
}

TEST(ServerAnswers, NumbersAndIdsThatDoNotFitAreRefused) {
    using nlohmann::json;
    for (const json& value : {json(" 9"), json("0x9"), json("+9"), json("9 "), json(1e300),
                              json("1e300"), json(2147483648.0), json(-2147483649.0), json(0.5)})
        EXPECT_FALSE(answerInt(value)) << value.dump();
    EXPECT_EQ(answerInt(json("-2147483648")), -2147483648);
    EXPECT_FALSE(answerWhole(json(1e17)));
    EXPECT_EQ(answerWhole(json("17660000000001")), 17660000000001LL);

    for (const json& id : {json("-2147483649"), json(1e29), json(-5), json(""), json("12a"),
                           json(std::string(21, '9')), json(1.5), json::array({1}), json(nullptr)})
        EXPECT_FALSE(answerPlayerId(id)) << id.dump();
    EXPECT_EQ(answerPlayerId(json(17660000000001.0)), "17660000000001");
    EXPECT_EQ(answerPlayerId(json(std::string(20, '9'))), std::string(20, '9'));

    EXPECT_FALSE(answerName(json(std::string(400, '9'))));
    EXPECT_FALSE(answerName(json("a\nb")));
    EXPECT_FALSE(answerName(json("")));
    EXPECT_EQ(answerName(json("Zoë")), "Zoë");

    EXPECT_TRUE(isSessionToken(std::string(64, 'a')));
    for (const std::string& token :
         {std::string(), std::string(257, 'a'), std::string("to ken"), std::string("\xff\xfe")})
        EXPECT_FALSE(isSessionToken(token)) << token;
}

// Rows of numbers no game has (statuses, outcomes and ratings past what an int holds) read as
// unknown values, never as undefined conversions.
TEST(ServerAnswers, AGameRowOfImpossibleNumbers) {
    auto rows = nlohmann::json::parse(
        R"([[1e300,"bo",1e300,0,"2026-12-24",-1e300,1e308,1e308,1,1e308,2,3,4,1e300,1e300]])");
    auto games = readChallengeGames(rows);
    ASSERT_TRUE(games);
    const ChallengeGame& game = games->at(0);
    EXPECT_EQ(game.status, GAME_WAITING);
    EXPECT_EQ(game.saw, 0);
    EXPECT_EQ(game.meWon, 0);
    EXPECT_EQ(game.isHost, 0);
    EXPECT_EQ(textOf(game.gameID), "1e+300");
    auto result = makeTempResult(game, Player{});
    EXPECT_FALSE(answerInt(result["rows"][0].value("ELO", nlohmann::json())));
}

} // namespace
