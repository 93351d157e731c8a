// The real SDL window under a virtual X server: the game opens, deals and writes a screenshot.

#include "window_run.h"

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

} // namespace
