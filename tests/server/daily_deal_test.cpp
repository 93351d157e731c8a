// The day's deal: one number for a UTC date from every server and store, a winnable one, and
// another from UTC midnight on.

#include "game/deal_judge.h"
#include "protocol/deal_number.h"
#include "server/daily/daily_deal.h"
#include "support/server_process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace servertest {
namespace {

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

} // namespace
} // namespace servertest
