// The game screen in the real SDL window under a virtual X server: started straight into a quick
// game on a fixed deal, pictured while the deal flies and once it is done, into
// <build>/screenshots/ for a person to look at.

#include "window_run.h"

#include "storage/rows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

const std::string DEAL = "[37,21,22,34,50,6,32,28,7,20,1,13,42,11,3,16,31,48,19,12,49,5,18,24,9,"
                         "2,30,4,17,41,26,38,44,43,40,47,27,15,25,46,35,23,45,36,8,14,51,39,33,52,"
                         "29,10]";

TEST(GameWindow, AQuickGameOnAFixedDealInTheRealWindow) {
    if (!haveVirtualX()) GTEST_SKIP() << "xvfb-run is not installed";
    std::random_device seed;
    auto folder =
        std::filesystem::temp_directory_path() / ("brindle-window-" + std::to_string(seed()));
    auto out = std::filesystem::path(BRINDLE_RESOURCE_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(out);
    for (auto [after, name] :
         {std::pair{2300, "window_game_deal.png"}, {6500, "window_game.png"}}) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto png = out / name;
        auto [status, stderrText] =
            runInWindow("1920x1080",
                        "--deal '" + DEAL + "' --after " + std::to_string(after) +
                            " --screenshot " + png.string(),
                        folder);
        ASSERT_EQ(status, 0) << stderrText;
        EXPECT_EQ(stderrText.find("missing image"), std::string::npos) << stderrText;
        EXPECT_GT(std::filesystem::file_size(png), 50000u) << name;
    }
    std::filesystem::remove_all(folder);
}

TEST(GameWindow, SigtermDuringAQuickGameEndsTheGameCleanlyWithWhatItStored) {
    // The window's textures are let go before their renderer: a SIGTERM once the deal is done
    // (turned cards hold turned copies) ends the game as the exit event says, never in a crash.
    if (!haveVirtualX()) GTEST_SKIP() << "xvfb-run is not installed";
    std::random_device seed;
    auto folder =
        std::filesystem::temp_directory_path() / ("brindle-sigterm-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    auto [status, stderrText] = terminateInWindow("1280x720", "--deal '" + DEAL + "'", folder, 7);
    EXPECT_EQ(status, 0) << stderrText;
    // The exit wrote the saved data; the quick game counted itself when it began.
    EXPECT_TRUE(std::filesystem::exists(folder / "d" / "data.txt"));
    sqlite3* handle = nullptr;
    int gamesStarted = -1;
    auto file = folder / "d" / DB_NAME;
    if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle, "SELECT Value FROM Info WHERE ID = ?", -1, &statement, nullptr);
        sqlite3_bind_int(statement, 1, INFO_ENTER_CASINO);
        if (sqlite3_step(statement) == SQLITE_ROW) gamesStarted = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    EXPECT_EQ(gamesStarted, 1);
    std::filesystem::remove_all(folder);
}

} // namespace
