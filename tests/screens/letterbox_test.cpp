// A window resized to another shape letterboxes the game: the table background and the dim layer
// of the side menu still reach every edge of the window.

#include "game_screen_fixture.h"

#include "engine/platform/console.h"

#include <SDL_image.h>

namespace {

class LetterboxTest : public GameScreenTest,
                      public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override {
        engine::setConsoleSink([](const std::string&) {});
        GameScreenTest::SetUp();
    }
    void TearDown() override {
        GameScreenTest::TearDown();
        engine::setConsoleSink({});
    }
    // The brightness of a pixel of the screen as it is drawn now.
    int brightness(int x, int y) {
        auto png = folder / "frame.png";
        EXPECT_TRUE(engine::runtime().capture(png));
        SDL_Surface* loaded = IMG_Load(png.c_str());
        if (!loaded) return -1;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(rgb->pixels)[y * rgb->pitch / 4 + x], rgb->format, &r, &g,
                   &b);
        SDL_FreeSurface(rgb);
        return r + g + b;
    }
};

TEST_P(LetterboxTest, TheDimLayerCoversTheWholeWindow) {
    startQuickGame();
    auto [width, height] = GetParam();
    engine::runtime().resize(width, height);
    const auto& area = engine::runtime().content();
    ASSERT_TRUE(area.offsetX >= 1 || area.offsetY >= 1) << "not letterboxed";
    // A corner of the window, in the band, and a point of the table beside the band.
    int cornerX = 1, cornerY = height - 2;
    int insideX = int(area.offsetX) + 40,
        insideY = int(area.offsetY + area.height * area.scale) - 40;
    int cornerLit = brightness(cornerX, cornerY), insideLit = brightness(insideX, insideY);
    EXPECT_GT(cornerLit, 60) << "the table background stops short of the band";
    tapMenuButton();
    advance(1100);
    int cornerDim = brightness(cornerX, cornerY), insideDim = brightness(insideX, insideY);
    EXPECT_LT(insideDim, insideLit);
    // Dimmed alike in the band and on the table.
    EXPECT_NEAR(double(cornerDim) / cornerLit, double(insideDim) / insideLit, 0.1);
}

INSTANTIATE_TEST_SUITE_P(FourToThreeAndTwentyOneToNine, LetterboxTest,
                         ::testing::Values(std::pair{1024, 768}, std::pair{2100, 900}));

} // namespace
