// The real SDL window under a virtual X server: the game opens, deals and writes a screenshot.

#include "window_run.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

TEST(WindowSmoke, TheGameOpensAWindowDealsAndWritesAScreenshot) {
    if (!haveVirtualX()) GTEST_SKIP() << "xvfb-run is not installed";
    std::random_device seed;
    auto folder =
        std::filesystem::temp_directory_path() / ("brindle-smoke-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    auto png = folder / "window.png";
    auto [status, stderrText] =
        runInWindow("1280x720", "--after 5000 --screenshot " + png.string(), folder);
    ASSERT_EQ(status, 0) << stderrText;
    EXPECT_EQ(stderrText.find("missing image"), std::string::npos) << stderrText;
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 50000u); // a real table, not a black frame
    std::filesystem::remove_all(folder);
}

TEST(WindowSmoke, FullScreenFillsAScreenOfAnotherShape) {
    if (!haveVirtualX()) GTEST_SKIP() << "xvfb-run is not installed";
    std::random_device seed;
    auto folder =
        std::filesystem::temp_directory_path() / ("brindle-full-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    auto png = folder / "full.png";
    // Asked for a 16:9 window on a 5:4 screen with no window manager.
    auto [status, stderrText] = runInWindow(
        "1280x720", "--fullscreen --after 5000 --screenshot " + png.string(), folder, "1280x1024");
    ASSERT_EQ(status, 0) << stderrText;
    SDL_Surface* shot = IMG_Load(png.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(std::pair(shot->w, shot->h), std::pair(1280, 1024));
    // Laid out for the whole screen, the table reaches its top and bottom rows: no black bands.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB888, 0);
    for (int y : {2, 1021}) {
        Uint32 pixel = static_cast<Uint32*>(rgb->pixels)[y * rgb->pitch / 4 + 640];
        Uint8 r, g, b;
        SDL_GetRGB(pixel, rgb->format, &r, &g, &b);
        EXPECT_GT(r + g + b, 60) << "row " << y;
    }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(shot);
    std::filesystem::remove_all(folder);
}

} // namespace
