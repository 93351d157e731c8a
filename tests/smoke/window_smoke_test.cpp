// The real SDL window under a virtual X server: the game opens, deals and writes a screenshot.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

TEST(WindowSmoke, TheGameOpensAWindowDealsAndWritesAScreenshot) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    std::random_device seed;
    auto folder =
        std::filesystem::temp_directory_path() / ("brindle-smoke-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    auto png = folder / "window.png";
    std::string command =
        "xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(BRINDLE_GAME_BINARY) +
        " --window 1280x720 --after 5000 --screenshot " + png.string() + " --documents " +
        (folder / "d").string() + " --temporary " + (folder / "t").string() + " --resources " +
        BRINDLE_RESOURCE_DIR + " 2>" + (folder / "stderr.txt").string();
    int status = std::system(command.c_str());
    std::ifstream errors(folder / "stderr.txt");
    std::string stderrText((std::istreambuf_iterator<char>(errors)), {});
    ASSERT_EQ(status, 0) << stderrText;
    EXPECT_EQ(stderrText.find("missing image"), std::string::npos) << stderrText;
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 50000u); // a real table, not a black frame
    std::filesystem::remove_all(folder);
}

} // namespace
