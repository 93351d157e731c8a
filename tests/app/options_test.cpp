#include "app/options.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Options, ParseTheCommandLine) {
    std::string error;
    auto o = parseOptions({"--headless", "--window", "1920x1080", "--seed", "7", "--screenshot",
                           "a.png", "--after", "6000", "--documents", "d"},
                          error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->windowWidth, 1920);
    EXPECT_EQ(o->windowHeight, 1080);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_EQ(o->screenshotAfter, 6000);
    EXPECT_EQ(o->documents, "d");
}

TEST(Options, RefuseWhatTheyDoNotKnow) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},    {"--window"},         {"--window", "1920"},
        {"--window", "0x0"}, {"--window", "axb"},  {"--seed", "-1"},
        {"--seed", "12abc"}, {"--after", "100"},   {"--screenshot", "a.png", "--after", "x"},
        {"--documents", ""}, {"--set", "novalue"}, {"positional"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parseOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(Options, TheGamePrintsTheUsageAndExitsWithTwo) {
    std::string command = std::string(BRINDLE_GAME_BINARY) + " --no-such-option 2>/dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

} // namespace
