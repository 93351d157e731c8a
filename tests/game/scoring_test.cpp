// Points, the clock, and what a game leaves behind: results, coins, the challenge score.

#include "play_fixture.h"

#include "app/constants.h"
#include "storage/mirrors.h"

namespace {

class ScoringTest : public PlayTest {
  protected:
    // The flags are set after the base SetUp, so nothing done there can override them. The results
    // are then computed with coins turned on.
    void SetUp() override {
        PlayTest::SetUp();
        noCoins = false;
        freeVersion = false;
    }
    Scoring& scoring() { return session->scoring; }
    // What the database holds for the info row, read afresh.
    static int storedInfo(int row) {
        // readInfo() overwrites the values in memory, so the row is saved first and put back
        // afterwards. Only this row is restored; other rows keep what was read.
        int memory = info[row];
        readInfo();
        int stored = info[row];
        info[row] = memory;
        return stored;
    }
};

// Expected values follow from points - seconds: pointsKept is that difference but at least 0, and
// coins is pointsKept / 100 rounded down.
struct ResultCase {
    int points, seconds, coins, pointsKept;
};

class QuickResultTest : public ScoringTest, public ::testing::WithParamInterface<ResultCase> {};

// Uses a Scoring of its own, with no table or running clock. me.points takes the plain difference,
// which may be negative: 10 points in 60 seconds give -50, while the running total in info gains
// 0. The total is checked in memory and in the database.
TEST_P(QuickResultTest, CoinsAreWholeHundredsOfPointsLessSeconds) {
    auto [p, t, coins, kept] = GetParam();
    int pointsBefore = info[INFO_POINTS];
    Scoring score;
    score.points = p;
    score.gameClock = t;
    EXPECT_EQ(score.storeGameResults(), coins);
    EXPECT_EQ(gamePoints, p);
    EXPECT_EQ(gameTime, t);
    EXPECT_EQ(me.points, p - t);
    EXPECT_EQ(info[INFO_POINTS], pointsBefore + kept);
    EXPECT_EQ(storedInfo(INFO_POINTS), pointsBefore + kept);
}

// The rows stand at the edges: 99 and 100 around the first coin, 1300 and 1299 around the
// thirteenth, then a difference of exactly 0 and one below it.
INSTANTIATE_TEST_SUITE_P(Table, QuickResultTest,
                         ::testing::Values(ResultCase{99, 0, 0, 99}, ResultCase{100, 0, 1, 100},
                                           ResultCase{1378, 0, 13, 1378},
                                           ResultCase{1378, 78, 13, 1300},
                                           ResultCase{1378, 79, 12, 1299}, ResultCase{40, 40, 0, 0},
                                           ResultCase{10, 60, 0, 0}));

// The order of the taps matters: 2H can go home only after AH. The three cards add 1, 2 and 3
// points.
TEST_F(ScoringTest, AQuickGameLeftByFinishStoresWhatItReached) {
    layOut({{"KD AH", "KC AS", "QC 2H", "QS", "JD", "JH", "10C", "10S"}, {}, {}});
    scoring().startGameClock(*view, session->hooks.challengeTimeUp);
    for (const char* name : {"AH", "AS", "2H"}) {
        tap(find(name));
        settle();
    }
    EXPECT_EQ(scoring().points, 1 + 2 + 3);
    // Each settle() runs at least 900 ms, so some seconds have passed by now. The value is kept
    // because the stored results must use this very time.
    int reached = scoring().gameClock;
    EXPECT_GT(reached, 0);
    int pointsBefore = info[INFO_POINTS];
    // FINISH, then Yes: the screen is left and stores the results.
    scoring().removeClockTimer();
    scoring().storeGameResults();
    EXPECT_EQ(gamePoints, 6);
    EXPECT_EQ(gameTime, reached);
    EXPECT_EQ(me.points, 6 - reached);
    EXPECT_EQ(info[INFO_POINTS], pointsBefore + std::max(0, 6 - reached));
}

TEST_F(ScoringTest, TheQuickClockCountsUpUntilStopped) {
    layOut({});
    scoring().startGameClock(*view, session->hooks.challengeTimeUp);
    engine::runtime().advance(5000);
    EXPECT_EQ(scoring().gameClock, 5);
    scoring().removeClockTimer();
    engine::runtime().advance(5000);
    EXPECT_EQ(scoring().gameClock, 5);
    // A quick game has no time bar; the bar belongs to the challenge countdown.
    EXPECT_FALSE(scoring().challengeTimeBar());
}

// The challenge clock runs down from 300, so after 258 seconds 42 are left and the bar has shrunk
// to 42/300 of the screen width, 134.4 of 960. The points 1378 are 1 + 2 + ... + 52, what all
// cards home add up to, and 1378 + 42 gives the 1420.
TEST_F(ScoringTest, AChallengeWonWith42SecondsLeftScores1420) {
    // Has to be set before the clock starts, since it decides that the clock counts down.
    isChallange = true;
    layOut({});
    scoring().startGameClock(*view, session->hooks.challengeTimeUp);
    ASSERT_TRUE(scoring().challengeTimeBar());
    EXPECT_DOUBLE_EQ(scoring().challengeTimeBar()->width, Global.screenWidth);
    engine::runtime().advance((300 - 42) * 1000);
    EXPECT_EQ(scoring().gameClock, 42);
    EXPECT_DOUBLE_EQ(scoring().challengeTimeBar()->width, 134.4);
    scoring().points = 1378;
    scoring().removeClockTimer();
    scoring().storeChallengeScore();
    EXPECT_EQ(me.hands, 42);
    EXPECT_EQ(me.bankroll, 1420);
    EXPECT_EQ(me.status, P_GAME_OVER);
    EXPECT_TRUE(me.send);
}

// After 289 seconds 11 are left and no beat has sounded. The seconds 10 down to 1 bring one beat
// each; reaching 0 brings the time-up call instead of an eleventh beat. The last 5 seconds show
// that the clock stops there and nothing repeats.
TEST_F(ScoringTest, TheCountdownBeatsTenTimesAndEndsTheGameOnceAtZero) {
    isChallange = true;
    layOut({});
    scoring().startGameClock(*view, session->hooks.challengeTimeUp);
    engine::runtime().advance(289 * 1000);
    EXPECT_EQ(scoring().gameClock, 11);
    EXPECT_EQ(soundsOf(GameSound::HeartBeat), 0);
    engine::runtime().advance(10 * 1000);
    EXPECT_EQ(scoring().gameClock, 1);
    EXPECT_EQ(soundsOf(GameSound::HeartBeat), 10);
    EXPECT_EQ(timeUps, 0);
    engine::runtime().advance(1000);
    EXPECT_EQ(scoring().gameClock, 0);
    EXPECT_EQ(timeUps, 1);
    EXPECT_DOUBLE_EQ(scoring().challengeTimeBar()->width, 0);
    engine::runtime().advance(5000);
    EXPECT_EQ(soundsOf(GameSound::HeartBeat), 10);
    EXPECT_EQ(timeUps, 1);
    EXPECT_EQ(scoring().gameClock, 0);
}

TEST_F(ScoringTest, TheKthCardHomeAddsKWithItsCaption) {
    layOut({{"KD 2H", "KC", "QC", "QS", "JD", "JH", "10C", "10S"}, {}, {"AH", "AC", "AD", "AS"}});
    // The points depend on how many cards are home already, so the four aces laid out by hand must
    // have been counted before 2H goes home as the fifth.
    ASSERT_EQ(table().model.cardsHome, 4);
    tap(find("2H"));
    settle();
    EXPECT_EQ(table().model.cardsHome, 5);
    EXPECT_EQ(scoring().points, 5);
    auto shown = captionTexts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "+5"), shown.end());
    EXPECT_EQ(soundsOf(GameSound::Home), 1);
}

} // namespace
