// The real SDL window under a virtual X server: the game opens, deals and writes a screenshot,
// and opens at the size it was left at.

#include "window_run.h"

#include "storage/rows.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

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

// The kept place's rows of the game database in `documents`, or sets them when `set` is given.
std::vector<int> windowRows(const std::filesystem::path& documents,
                            const std::vector<int>& set = {}) {
    sqlite3* db = nullptr;
    std::vector<int> rows;
    if (sqlite3_open((documents / DB_NAME).c_str(), &db) == SQLITE_OK) {
        for (size_t k = 0; k < set.size(); ++k) {
            std::string update =
                "UPDATE SETTINGS SET Value = " + std::to_string(set[k]) +
                " WHERE ID = " + std::to_string(SETTINGS_WINDOW_X + static_cast<int>(k));
            sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT Value FROM SETTINGS WHERE ID >= ? ORDER BY ID", -1, &select,
                           nullptr);
        sqlite3_bind_int(select, 1, SETTINGS_WINDOW_X);
        while (sqlite3_step(select) == SQLITE_ROW)
            rows.push_back(sqlite3_column_int(select, 0));
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return rows;
}

std::pair<int, int> pictureSize(const std::filesystem::path& png) {
    SDL_Surface* shot = IMG_Load(png.c_str());
    if (!shot) return {0, 0};
    std::pair size{shot->w, shot->h};
    SDL_FreeSurface(shot);
    return size;
}

TEST(WindowSmoke, TheWindowOpensAtTheKeptSizeOnAScreenThereIsUnlessTheCommandLineSaysOtherwise) {
    if (!haveVirtualX()) GTEST_SKIP() << "xvfb-run is not installed";
    std::random_device seed;
    auto folder =
        std::filesystem::temp_directory_path() / ("brindle-place-" + std::to_string(seed()));
    auto documents = folder / "d";
    std::filesystem::create_directories(documents);
    std::filesystem::copy_file(std::filesystem::path(BRINDLE_RESOURCE_DIR) / DB_INIT,
                               documents / DB_NAME);
    // Left on a display to the right of this 1600x900 one, since unplugged.
    ASSERT_EQ(windowRows(documents, {5000, 50, 1000, 600}),
              (std::vector<int>{5000, 50, 1000, 600, 0, 0}));
    auto png = folder / "kept.png";
    auto kept = runInWindow("", "--after 3000 --screenshot " + png.string(), folder, "1600x900");
    ASSERT_EQ(kept.status, 0) << kept.stderrText;
    EXPECT_EQ(pictureSize(png), std::pair(1000, 600));
    EXPECT_EQ(windowRows(documents), (std::vector<int>{300, 150, 1000, 600, 0, 0}))
        << "centred on the screen there is, and kept there";

    auto chosen =
        runInWindow("1280x720", "--after 3000 --screenshot " + png.string(), folder, "1600x900");
    ASSERT_EQ(chosen.status, 0) << chosen.stderrText;
    EXPECT_EQ(pictureSize(png), std::pair(1280, 720)) << "--window wins";
    std::filesystem::remove_all(folder);
}

} // namespace
