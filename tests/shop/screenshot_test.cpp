// Pictures of the shop's screens for a person to look at, into <build>/screenshots/:
// the background chooser with coins on and off, the sharing screen, and a table on the player's
// own photo.

#include "shop_fixture.h"

#include "app/constants.h"
#include "screens/photos.h"
#include "support/screenshot_fixture.h"

#include "engine/platform/folders.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

// A holiday snapshot stand-in: an evening sky over the sea with a low sun.
void writeSunset(const std::filesystem::path& file) {
    const int w = 1600, h = 1200;
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(image, nullptr);
    auto* pixels = static_cast<Uint32*>(image->pixels);
    for (int y = 0; y < h; ++y) {
        // `t` runs from 0 at the top row to just under 1 at the bottom. The horizon lies at 0.62,
        // which is row 744 of 1200.
        double t = static_cast<double>(y) / h;
        for (int x = 0; x < w; ++x) {
            // Distance from the sun's centre at (992, 696), counted in radii of 140 pixels, so a
            // value below 1 is inside the disc. The centre is 48 rows above the horizon, and as
            // only the sky branch looks at `sun`, the sea cuts off the lower part of the disc.
            double sun = std::hypot(x - w * 0.62, y - h * 0.58) / 140.0;
            int r, g, b;
            if (t < 0.62) {
                // Dividing by 0.62 stretches the blend over the sky alone: red climbs from 90 to
                // 250, green from 40 to 130, and blue falls from 120 to 60 at the horizon.
                r = static_cast<int>(90 + 160 * t / 0.62);
                g = static_cast<int>(40 + 90 * t / 0.62);
                b = static_cast<int>(120 - 60 * t / 0.62);
                if (sun < 1) r = 255, g = 220, b = 120;
            } else {
                // Scaled into 0 to 1, so the sea's colours stay within a byte, with red at most
                // 90, green 100 and blue 150.
                double wave = 0.5 + 0.5 * std::sin(x / 23.0 + y / 7.0);
                r = static_cast<int>(40 + 50 * wave), g = static_cast<int>(60 + 40 * wave),
                b = static_cast<int>(110 + 40 * wave);
            }
            // The pitch counts bytes and a pixel takes 4, hence the division; rows may be padded,
            // so the width can't stand in for it.
            pixels[y * image->pitch / 4 + x] = SDL_MapRGBA(image->format, r, g, b, 255);
        }
    }
    ASSERT_EQ(IMG_SavePNG(image, file.c_str()), 0);
    SDL_FreeSurface(image);
}

class ShopScreenshot : public ScreenshotFixture {};

TEST_F(ShopScreenshot, TheBackgroundChooserWithCoins) {
    noCoins = false;
    for (int item : {SHOP_BLUE_CASINO, SHOP_SPACE, SHOP_CUSTOM_BACKGROUND})
        shopSettings[item].value = 0;
    info[INFO_COINS] = 260;
    info[INFO_BACKGROUND] = SHOP_SALOON;
    ASSERT_TRUE(engine::scenes().gotoScene(SCENE_BACKGROUNDS, {ANIM_FADE, 250, {}}));
    // Longer than the 250 ms fade, so the picture shows the finished screen.
    engine::runtime().advance(600);
    capture("backgrounds_coins");
}

TEST_F(ShopScreenshot, TheBackgroundChooserWithoutCoinsOnThePhoto) {
    auto source = folder / "sunset.png";
    writeSunset(source);
    ASSERT_TRUE(saveImage(source, PHOTO_FILENAME, Global.screenWidth, Global.screenHeight));
    info[INFO_BACKGROUND] = SHOP_CUSTOM_BACKGROUND;
    // A desktop with a picture chooser (and, as every desktop, no camera): the tile offers it.
    auto bin = folder / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "zenity") << "#!/bin/sh\nexit 1\n";
    std::filesystem::permissions(bin / "zenity", std::filesystem::perms::owner_all);
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", bin.c_str(), 1);
    ASSERT_TRUE(engine::scenes().gotoScene(SCENE_BACKGROUNDS, {ANIM_FADE, 250, {}}));
    engine::runtime().advance(600);
    ::setenv("PATH", path.c_str(), 1);
    capture("backgrounds_photo");
}

TEST_F(ShopScreenshot, TheSharingScreen) {
    ASSERT_TRUE(engine::scenes().gotoScene(SCENE_SOCIAL, {ANIM_FADE, 250, {}}));
    engine::runtime().advance(600);
    capture("social");
}

TEST_F(ShopScreenshot, ATableOnThePlayersPhoto) {
    auto source = folder / "sunset.png";
    writeSunset(source);
    ASSERT_TRUE(saveImage(source, PHOTO_FILENAME, Global.screenWidth, Global.screenHeight));
    info[INFO_BACKGROUND] = SHOP_CUSTOM_BACKGROUND;
    ASSERT_TRUE(engine::scenes().gotoScene(SCENE_GAME, {ANIM_FADE, 250, {}}));
    engine::runtime().advance(6000);
    // If opening the game had switched the background, the picture would show some other table.
    EXPECT_EQ(info[INFO_BACKGROUND], SHOP_CUSTOM_BACKGROUND);
    capture("table_photo");
}

} // namespace
