// A resource folder that lacks a file the build put into it stops the game at start with a clear
// error, before any screen could show a placeholder for it.

#include "startup/resource_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

class ResourceCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("brindle-resources-" + std::to_string(seed()));
        fs::create_directories(folder / "images" / "cards");
        std::ofstream(folder / "manifest.txt")
            << "images/cards/c1_10.png\nimages/cards/c1_11.png\nfonts/sing.ttf\n";
        std::ofstream(folder / "images" / "cards" / "c1_10.png") << "a picture";
        std::ofstream(folder / "images" / "cards" / "c1_11.png"); // empty: broken
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

TEST_F(ResourceCheck, TheFilesOfTheManifestThatAreMissingOrEmptyAreNamed) {
    EXPECT_EQ(missingResources(folder),
              (std::vector<std::string>{"images/cards/c1_11.png", "fonts/sing.ttf"}));
    EXPECT_EQ(missingResources(folder / "images"), std::vector<std::string>{"manifest.txt"});
    EXPECT_TRUE(missingResources(BRINDLE_RESOURCE_DIR).empty());
}

TEST_F(ResourceCheck, TheGameStopsAtStartNamingAMissingFile) {
    auto errors = folder / "stderr.txt";
    std::string command = std::string(BRINDLE_GAME_BINARY) + " --headless --documents " +
                          (folder / "d").string() + " --temporary " + (folder / "t").string() +
                          " --resources " + folder.string() + " 2>" + errors.string();
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(errors);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("lacks 2 of the game's files"), std::string::npos) << text;
    EXPECT_NE(text.find("images/cards/c1_11.png"), std::string::npos) << text;
}

} // namespace
