// The day's deal: one number for a UTC date from every server and store, a winnable one, and
// another from UTC midnight on; its results, one a player and only for the server's day, and its
// boards.

#include "game/deal_judge.h"
#include "players.h"
#include "protocol/deal_number.h"
#include "server/daily/daily_deal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace servertest {
namespace {

using nlohmann::json;

constexpr long long A_MINUTE_BEFORE_MIDNIGHT = 1799107140; // 2027-01-04 23:59:00 UTC
constexpr long long MIDNIGHT = 1799107200;                 // 2027-01-05 00:00:00 UTC

ServerProcess serverAt(long long moment) {
    return ServerProcess({"--clock-start", std::to_string(moment)});
}

TEST(DailyDealTest, EveryServerNamesTheSameWinnableDealForADate) {
    ServerProcess first = serverAt(A_MINUTE_BEFORE_MIDNIGHT);
    ServerProcess second = serverAt(A_MINUTE_BEFORE_MIDNIGHT);
    nlohmann::json fromFirst = first.postJson("dailyDeal.php", {});
    nlohmann::json fromSecond = second.postJson("dailyDeal.php", {});
    ASSERT_TRUE(fromFirst.is_object()) << first.log();
    EXPECT_EQ(fromFirst, fromSecond);
    EXPECT_EQ(fromFirst.at("date"), "2027-01-04");
    int number = fromFirst.at("dealNumber").get<int>();
    EXPECT_EQ(number, server::dailyDealNumber("2027-01-04"));
    std::atomic<bool> never{false};
    EXPECT_EQ(judgeDeal(protocol::classicDeal(number), {}, never).verdict, Verdict::Winnable);
}

TEST(DailyDealTest, TheDealChangesAtUtcMidnight) {
    ServerProcess before = serverAt(A_MINUTE_BEFORE_MIDNIGHT);
    ServerProcess after = serverAt(MIDNIGHT);
    nlohmann::json today = before.postJson("dailyDeal.php", {});
    nlohmann::json tomorrow = after.postJson("dailyDeal.php", {});
    EXPECT_EQ(tomorrow.at("date"), "2027-01-05");
    EXPECT_NE(today.at("dealNumber"), tomorrow.at("dealNumber"));
}

TEST(DailyDealTest, DatesAreUtcCalendarDays) {
    EXPECT_EQ(server::utcDate(0), "1970-01-01");
    EXPECT_EQ(server::utcDate(MIDNIGHT - 1), "2027-01-04");
    EXPECT_EQ(server::utcDate(MIDNIGHT), "2027-01-05");
    EXPECT_EQ(server::utcDate(951782400), "2000-02-29");
}

class DailyBoardTest : public ::testing::Test {
  protected:
    FakeGraph graph;
    ServerProcess server{{"--facebook-graph-url", graph.url(), "--clock-start",
                          std::to_string(A_MINUTE_BEFORE_MIDNIGHT)}};
    std::string day = "2027-01-04";
    int deal = server::dailyDealNumber(day);

    Reply result(const std::string& player, int points, int seconds) const {
        return result(player, day, deal, points, seconds);
    }
    Reply result(const std::string& player, const std::string& date, int number, int points,
                 int seconds) const {
        return server.post("dailyResult.php", {{"playerID", player},
                                               {"date", date},
                                               {"dealNumber", std::to_string(number)},
                                               {"points", std::to_string(points)},
                                               {"seconds", std::to_string(seconds)}});
    }
    json page(const std::string& player, int type, int world) const {
        return server.postJson(
            "dailyBoard.php",
            {{"player", player}, {"type", std::to_string(type)}, {"world", std::to_string(world)}});
    }
};

constexpr int TOP = 1, AROUND = 2;
constexpr int COUNTRY = 0, WORLD = 1;

TEST_F(DailyBoardTest, ThePlayersFirstResultOfTheDayStandsRankedAsPointsMinusSeconds) {
    for (auto [id, country] : {std::pair{"101", "5"}, {"102", "5"}, {"103", "7"}, {"104", "7"}})
        ASSERT_EQ(makeFacebookPlayer(server, id, std::string("n") + id, country), "OK");
    EXPECT_EQ(result("101", 1378, 100).body, "OK");
    EXPECT_EQ(result("102", 500, 600).body, "OK");
    EXPECT_EQ(result("103", 1378, 100).body, "OK");
    // Ties share a rank and are ordered by id, as on the leaderboards.
    EXPECT_EQ(page("104", TOP, WORLD),
              json::parse(R"([[1,"n103",1278,"103","103",7],[1,"n101",1278,"101","101",5],)"
                          R"([3,"n102",-100,"102","102",5]])"));
    EXPECT_EQ(page("101", TOP, COUNTRY),
              json::parse(R"([[1,"n101",1278,"101","101",5],[2,"n102",-100,"102","102",5]])"));
    EXPECT_EQ(page("102", AROUND, COUNTRY), page("101", TOP, COUNTRY));
    EXPECT_EQ(page("104", AROUND, WORLD), json::array()) << "no entry, no page around it";
    EXPECT_EQ(
        server.post("dailyBoard.php", {{"player", "999"}, {"type", "2"}, {"world", "1"}}).body,
        "e3");
}

TEST_F(DailyBoardTest, ResultsForAnotherDayOrDealOrASecondOneAreRefusedAndChangeNothing) {
    ASSERT_EQ(makeFacebookPlayer(server, "101", "n101"), "OK");
    ASSERT_EQ(makeFacebookPlayer(server, "102", "n102"), "OK");
    ASSERT_EQ(result("101", 1000, 100).body, "OK");
    json before = page("101", TOP, WORLD);
    int otherDeal = deal % protocol::DEAL_NUMBER_MAX + 1;
    struct Case {
        const char* what;
        Reply reply;
        const char* body;
    } cases[] = {
        {"a second result", result("101", 1378, 1), "e5"},
        {"yesterday", result("102", "2027-01-03", deal, 1378, 1), "e5"},
        {"tomorrow", result("102", "2027-01-05", deal, 1378, 1), "e5"},
        {"another deal", result("102", day, otherDeal, 1378, 1), "e5"},
        {"more points than a deal has", result("102", 1379, 1), "e1"},
        {"no session of the player",
         server.postAuthorized("dailyResult.php",
                               {{"playerID", "102"},
                                {"date", day},
                                {"dealNumber", std::to_string(deal)},
                                {"points", "1378"},
                                {"seconds", "1"}},
                               ""),
         "e4"},
        {"another player's session",
         server.postAuthorized("dailyResult.php",
                               {{"playerID", "102"},
                                {"date", day},
                                {"dealNumber", std::to_string(deal)},
                                {"points", "1378"},
                                {"seconds", "1"}},
                               "Bearer " + sessionOf("101")),
         "e4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.reply.body, c.body) << c.what;
    EXPECT_EQ(page("101", TOP, WORLD), before);
}

} // namespace
} // namespace servertest
