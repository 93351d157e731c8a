// Quick games go into the player's record as they end, and the statistics screen shows it and
// resets it after asking.

#include "game_screen_fixture.h"

#include "screens/statistics_screen.h"
#include "storage/game_stats.h"
#include "support/display_texts.h"

#include "engine/ui/window.h"

namespace {

class StatisticsScreenTest : public GameScreenTest {
  protected:
    static std::string shown(const std::string& line) {
        auto label = std::dynamic_pointer_cast<engine::Text>(named(line));
        return label ? label->text() : "";
    }
    void finishGame() {
        tapMenuButton();
        advance(1100);
        tapOn(named("FINISH"));
        advance(300);
        tapText(*engine::ui::findWindow(CONFIRM_FINISH), YES);
        advance(400);
    }
};

TEST_F(StatisticsScreenTest, AWinThenAFinishedGameAndTheScreenThatResetsThem) {
    startQuickGame();
    playToTheWin();
    int seconds = scoring().gameClock;
    int score = scoring().points - seconds;
    EXPECT_EQ(loadGameStats(""), (GameStats{1, 1, 1, 1, score, seconds}))
        << "stored the moment the game is won";
    advance(3000);
    engine::runtime().tap(200, 300);
    advance(400);
    ASSERT_EQ(current(), SCENE_DECLARE_OFFLINE);
    EXPECT_EQ(loadGameStats("").played, 1) << "counted once";

    tapOn(named("images/buttons/playAgain.png"));
    advance(300 + 4500);
    ASSERT_EQ(current(), SCENE_GAME);
    played = 0;
    playMoves(2);
    finishGame();
    ASSERT_EQ(current(), SCENE_DECLARE_OFFLINE);
    GameStats stats = loadGameStats("");
    EXPECT_EQ(stats.played, 2);
    EXPECT_EQ(stats.won, 1);
    EXPECT_EQ(stats.streak, 0) << "FINISH breaks the streak";
    EXPECT_EQ(stats.longestStreak, 1);
    EXPECT_TRUE(loadDealBests("").empty()) << "the fixed deal has no number";

    // A numbered deal won elsewhere, to be listed.
    ASSERT_TRUE(recordQuickGame("", {.won = true, .score = 800, .seconds = 900, .deal = 617}));
    engine::scenes().gotoScene(SCENE_STATISTICS, {ANIM_FADE, 100, {}});
    advance(400);
    ASSERT_EQ(current(), SCENE_STATISTICS);
    EXPECT_EQ(shown("Games played"), "3");
    EXPECT_EQ(shown("Win rate"), "66%");
    EXPECT_EQ(shown("Current streak"), "1");
    EXPECT_EQ(shown("Fastest win"), std::to_string(seconds) + " s");
    EXPECT_EQ(shown("deal 617"), "#617  800  won");

    tapOn(named("RESET"));
    advance(300);
    auto window = engine::ui::findWindow(CONFIRM_RESET_STATISTICS);
    ASSERT_TRUE(window);
    tapText(*window, NO);
    advance(300);
    EXPECT_EQ(loadGameStats("").played, 3) << "kept on no";
    tapOn(named("RESET"));
    advance(300);
    tapText(*engine::ui::findWindow(CONFIRM_RESET_STATISTICS), YES);
    advance(300);
    EXPECT_EQ(loadGameStats(""), GameStats{});
    EXPECT_EQ(shown("Games played"), "0");
    EXPECT_EQ(shown("Fastest win"), "-");
    EXPECT_FALSE(named("deal 617"));
}

class StatisticsAt720p : public StatisticsScreenTest {
  protected:
    void SetUp() override {
        screen = {1280, 720};
        StatisticsScreenTest::SetUp();
    }
};

TEST_F(StatisticsAt720p, TheSevenBestDealsShowWholeBetweenTheHeaderAndTheResetButton) {
    // Ten numbered deals, each scoring more than the one before.
    for (int k = 0; k < 10; ++k)
        ASSERT_TRUE(recordQuickGame(
            "", {.won = k % 2 == 0, .score = 100 * k + 50, .seconds = 200, .deal = 1000 + k}));
    engine::scenes().gotoScene(SCENE_STATISTICS, {ANIM_FADE, 100, {}});
    advance(400);
    ASSERT_EQ(current(), SCENE_STATISTICS);
    ContentBox reset = contentBox(*named("RESET"));
    ContentBox header = contentBox(*named("Best deals"));
    for (int deal = 1009; deal >= 1003; --deal) {
        auto line = named("deal " + std::to_string(deal));
        ASSERT_TRUE(line) << deal;
        ContentBox box = contentBox(*line);
        EXPECT_TRUE(box.within(Global.screenWidth, Global.screenHeight)) << deal;
        EXPECT_GE(box.y0, header.y1 - 1) << deal;
        EXPECT_FALSE(box.overlaps(reset)) << deal;
    }
    EXPECT_FALSE(named("deal 1002")) << "seven, the best";
}

} // namespace
