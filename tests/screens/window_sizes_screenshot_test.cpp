// The dealt table, the side menu open and the win at the window sizes players use, from a small
// 4:3 window to 4K, written to <build>/screenshots/sizes/ for a person to look at.

#include "game_screen_fixture.h"

namespace {

class WindowSizesScreenshot : public GameScreenAtSize {
  protected:
    void SetUp() override {
        GameScreenAtSize::SetUp();
        out = std::filesystem::path(BRINDLE_RESOURCE_DIR).parent_path() / "screenshots" / "sizes";
        std::filesystem::create_directories(out);
    }
    void shoot(const std::string& what) {
        auto file = out / (std::to_string(screen.first) + "x" + std::to_string(screen.second) +
                           "_" + what + ".png");
        ASSERT_TRUE(engine::runtime().capture(file));
        EXPECT_GT(std::filesystem::file_size(file), 50000u) << file;
    }
    std::filesystem::path out;
};

TEST_P(WindowSizesScreenshot, TableSideMenuAndWin) {
    startQuickGame();
    shoot("table");
    tapMenuButton();
    advance(1100);
    shoot("menu");
    tapOn(named("BACK TO GAME"));
    advance(1100);
    playToTheWin();
    advance(5200); // panned to the home cells: the emblems and the congratulation
    shoot("win");
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizesScreenshot,
                         ::testing::Values(std::pair{800, 600}, std::pair{1280, 720},
                                           std::pair{1600, 1200}, std::pair{1280, 1024},
                                           std::pair{3840, 2160}),
                         [](const auto& size) {
                             return std::to_string(size.param.first) + "x" +
                                    std::to_string(size.param.second);
                         });

} // namespace
