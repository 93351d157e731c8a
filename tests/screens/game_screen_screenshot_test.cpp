// Pictures of a quick game at full HD for a person to look at, written to <build>/screenshots/:
// the deal in flight, the side menu open, the win (its emblems, then the card fall and the snow),
// and the result.

#include "game_screen_fixture.h"

#include "engine/platform/console.h"

namespace {

class GameScreenScreenshot : public GameScreenTest {
  protected:
    void SetUp() override {
        engine::setConsoleSink([](const std::string&) {});
        screen = {1920, 1080};
        GameScreenTest::SetUp();
        out = std::filesystem::path(BRINDLE_RESOURCE_DIR).parent_path() / "screenshots";
        std::filesystem::create_directories(out);
    }
    void TearDown() override {
        GameScreenTest::TearDown();
        engine::setConsoleSink({});
    }
    void shoot(const std::string& name) {
        ASSERT_TRUE(engine::runtime().capture(out / name));
        EXPECT_GT(std::filesystem::file_size(out / name), 50000u) << name;
    }
    std::filesystem::path out;
};

TEST_F(GameScreenScreenshot, AQuickGameFromTheDealToTheResult) {
    waitForMenu();
    tapOn(named(BUTTON_QUICK_GAME));
    advance(300 + 1800);
    shoot("game_deal.png");
    advance(2500);
    playMoves(40);
    tapMenuButton();
    advance(1100);
    shoot("game_side_menu.png");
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
