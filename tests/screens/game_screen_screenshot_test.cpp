// Pictures of a quick game for a person to look at, written to <build>/screenshots/:
// the deal in flight, a run in the hand, the side menu open and its question, the win (its emblems,
// then the card fall and the snow), and the result.

#include "game_screen_fixture.h"

#include "engine/platform/console.h"
#include "support/screenshot_window.h"

namespace {

class GameScreenScreenshot : public GameScreenTest {
  protected:
    void SetUp() override {
        engine::setConsoleSink([](const std::string&) {});
        screen = {screenshotWindow().width, screenshotWindow().height};
        GameScreenTest::SetUp();
        out = screenshotWindow().folder;
    }
    void TearDown() override {
        GameScreenTest::TearDown();
        engine::setConsoleSink({});
    }
    void shoot(const std::string& name) {
        ASSERT_TRUE(engine::runtime().capture(out / name));
        EXPECT_GT(std::filesystem::file_size(out / name), 50000u) << name;
    }
    // The longest run a player may pick up, held above the table: the cards in the hand.
    void holdARun() {
        TableCardRef longest;
        for (int card = 1; card <= 52; ++card)
            if (table().cards[card] &&
                runLength(table().model, card) >
                    (longest ? runLength(table().model, longest->cardIndex) : 1))
                longest = table().cards[card];
        ASSERT_TRUE(longest) << "no run of two cards to pick up";
        engine::Point g = grabOffset(), from{longest->x + g.x, longest->y + g.y};
        held = screenOf(from);
        touch(engine::TouchPhase::Began, held);
        touch(engine::TouchPhase::Moved, screenOf({from.x - cardSettings.width, from.y + 150}));
        advance(200);
    }
    std::filesystem::path out;
    engine::Point held;
};

TEST_F(GameScreenScreenshot, AQuickGameFromTheDealToTheResult) {
    waitForMenu();
    tapOn(named(BUTTON_QUICK_GAME));
    advance(300 + 1800);
    shoot("game_deal.png");
    advance(2500);
    playMoves(40);
    holdARun();
    shoot("game_drag.png");
    touch(engine::TouchPhase::Ended, held);
    settle();
    tapMenuButton();
    advance(1100);
    shoot("game_side_menu.png");
    tapOn(named("FINISH"));
    advance(800);
    shoot("game_dialog.png");
    tapText(engine::runtime().stage().root(), NO);
    advance(800);
    tapOn(named("BACK TO GAME"));
    advance(1100);
    playToTheWin();
    advance(5200); // panned to the home cells: the emblems and the congratulation
    shoot("game_win_emblems.png");
    advance(3600); // the cards falling, kings first, as the snow begins
    shoot("game_win_fall.png");
    advance(3700); // the snow, and the caption asking for a click
    shoot("game_win.png");
    engine::runtime().tap(300, 300);
    advance(1500);
    shoot("game_result.png");
}

} // namespace
