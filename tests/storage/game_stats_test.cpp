// Each player's record of quick games: a sequence of games, kept over a restart, and an older
// database that had no record yet.

#include "storage_fixture.h"

#include "storage/game_stats.h"
#include "storage/statement.h"

namespace {

QuickGameResult win(int score, int seconds, int deal = 0) {
    return {.won = true, .score = score, .seconds = seconds, .deal = deal};
}
QuickGameResult finished(int score, int seconds, int deal = 0) {
    return {.won = false, .score = score, .seconds = seconds, .deal = deal};
}

TEST(GameStatsRecord, ASequenceOfGames) {
    struct Step {
        QuickGameResult game;
        GameStats after;
    };
    const Step steps[] = {
        {finished(40, 300), {1, 0, 0, 0, 40, std::nullopt}},
        {win(900, 250), {2, 1, 1, 1, 900, 250}},
        {win(700, 200), {3, 2, 2, 2, 900, 200}},
        {finished(-30, 90), {4, 2, 0, 2, 900, 200}}, // the streak broken by FINISH
        {win(1000, 260), {5, 3, 1, 2, 1000, 200}},
    };
    GameStats stats;
    for (const Step& step : steps) {
        stats = withGame(stats, step.game);
        EXPECT_EQ(stats, step.after) << "after game " << stats.played;
    }
    EXPECT_EQ(stats.winRate(), 60);
    EXPECT_EQ(GameStats{}.winRate(), 0);
}

TEST_F(StorageTest, TheRecordIsKeptPerPlayerAcrossARestart) {
    startUp();
    ASSERT_TRUE(recordQuickGame("p1", win(900, 250, 11982)));
    ASSERT_TRUE(recordQuickGame("p1", finished(100, 400, 11982)));
    ASSERT_TRUE(recordQuickGame("p1", finished(50, 100, 7)));
    ASSERT_TRUE(recordQuickGame("", win(500, 300)));
    restart();
    GameStats expected{3, 1, 0, 1, 900, 250};
    EXPECT_EQ(loadGameStats("p1"), expected);
    EXPECT_EQ(loadDealBests("p1"), (std::vector<DealBest>{{7, false, 50}, {11982, true, 900}}));
    EXPECT_EQ(loadGameStats("").played, 1);
    EXPECT_TRUE(loadDealBests("").empty()) << "a game without a number keeps no deal";

    ASSERT_TRUE(resetGameStats("p1"));
    restart();
    EXPECT_EQ(loadGameStats("p1"), GameStats{});
    EXPECT_TRUE(loadDealBests("p1").empty());
    EXPECT_EQ(loadGameStats("").played, 1) << "another player's record stays";
}

// A database from before the record: its rows stay, and the record starts from nothing.
TEST_F(StorageTest, AnOlderDatabaseGainsTheRecordAndKeepsItsRows) {
    startUp();
    info[INFO_POINTS] = 4321;
    updateInfo();
    ASSERT_TRUE(recordQuickGame("p1", win(900, 250, 3)));
    ASSERT_TRUE(execute(db, "DROP TABLE QUICKSTATS"));
    ASSERT_TRUE(execute(db, "DROP TABLE DEALBESTS"));
    restart();
    EXPECT_EQ(info[INFO_POINTS], 4321);
    EXPECT_EQ(loadGameStats("p1"), GameStats{});
    ASSERT_TRUE(recordQuickGame("p1", win(800, 240, 3)));
    restart();
    EXPECT_EQ(loadGameStats("p1").won, 1);
    EXPECT_EQ(loadDealBests("p1"), (std::vector<DealBest>{{3, true, 800}}));
    EXPECT_EQ(info[INFO_POINTS], 4321);
}

} // namespace
