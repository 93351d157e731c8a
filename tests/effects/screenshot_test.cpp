// Pictures the effects on a won table for a person to look at: the congratulation, a points
// caption, the four suit bursts and the snow, written to <build>/screenshots/.

#include "effects_fixture.h"

#include "app/screen_kit.h"
#include "app/shop_catalogue.h"
#include "game/play_session.h"

#include <optional>

class EffectsScreenshotTest : public EffectsTest {
  protected:
    void SetUp() override { start(1920, 1080); }
    void TearDown() override {
        if (game) game->end();
        game.reset();
        EffectsTest::TearDown();
    }

    std::optional<PlaySession> game;
};

TEST_F(EffectsScreenshotTest, CaptionBurstsAndSnowOnTheTable) {
    fs::path out = resources.parent_path() / "screenshots";
    fs::create_directories(out);
    defineShopCatalogue();
    info[INFO_BACKGROUND] = 3;
    createBackGroundGame();
    game.emplace(*view, false, 1);
    captions->toFront();
    double w = Global.screenWidth, h = Global.screenHeight;

    snow.init(5, 10, 4, 10000);
    snow.start();
    advance(4000);
    particleInit();
    printFall2("CONGRATULATIONS!", {.yOffset = captionAboveMiddle(0.85 * 180),
                                    .outDelay = CAPTION_STAYS,
                                    .colour = CaptionColour::Green,
                                    .scale = 1.3});
    printFall("+13", w * 0.8, h * 0.35);
    advance(1500);
    for (int suit = 1; suit <= 4; ++suit) {
        particleScale(static_cast<Suit>(suit), 1);
        particleEmitter(w * suit / 5, h * 0.6, static_cast<Suit>(suit));
    }
    advance(1000); // the points caption has just grown in, the bursts are at their fullest
    ASSERT_TRUE(engine::runtime().capture(out / "effects_win.png"));
    EXPECT_GT(fs::file_size(out / "effects_win.png"), 10000u);
}
