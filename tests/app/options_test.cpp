#include "startup/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <unistd.h>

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
    EXPECT_TRUE(o->windowChosen) << "the kept window place gives way";
    for (const auto& args : {std::vector<std::string>{"--fullscreen"}, {}})
        EXPECT_EQ(parseOptions(args, error)->windowChosen, !args.empty());
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_EQ(o->screenshotAfter, 6000);
    EXPECT_EQ(o->documents, "d");
}

TEST(Options, RefuseWhatTheyDoNotKnow) {
    // Covers missing, incomplete and non-numeric values, and unknown words. A plain --after 100 is
    // refused too, although the same option passes above beside --screenshot.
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
    // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only if the
    // process ended by itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(Options, TakeADealAsTextOrFromAFile) {
    protocol::Deck deck{};
    std::iota(deck.begin(), deck.end(), 1);
    std::swap(deck[0], deck[51]);
    std::string text = protocol::encodeDeck(deck);
    auto file = std::filesystem::temp_directory_path() / ("deal-" + std::to_string(::getpid()));
    std::ofstream(file) << text << "\n";
    // Appended, not "@" + text: GCC 12 warns falsely of overlapping copies (-Wrestrict) there.
    for (const std::string& given : {text, std::string("@").append(file.string())}) {
        std::string error;
        auto o = parseOptions({"--deal", given}, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->deal, deck) << given;
    }
    std::filesystem::remove(file);
}

TEST(Options, RefuseAMalformedDealWithTheDecodersReason) {
    const std::pair<std::string, std::string> cases[] = {
        {"[1,2,3]", "3 entries"},
        {"not json", "not valid JSON"},
        {"@/nonexistent/deal.txt", "cannot read"},
    };
    for (const auto& [given, reason] : cases) {
        std::string error;
        EXPECT_FALSE(parseOptions({"--deal", given}, error)) << given;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    // popen reads only standard output, so 2>&1 brings the error text along; the quotes keep the
    // shell from reading the brackets as a pattern.
    std::string command = std::string(BRINDLE_GAME_BINARY) + " --headless --deal '[1,1]' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    // Closed only after reading to the end, so the game can finish writing. pclose waits for it
    // and returns a wait status, as std::system does.
    int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find("--deal: deck text has 2 entries"), std::string::npos) << output;
}

// What the game prints and its exit status, for these arguments.
std::pair<std::string, int> runGame(const std::string& args) {
    std::string command = std::string(BRINDLE_GAME_BINARY) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    int status = pipe ? ::pclose(pipe) : -1;
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(Options, TakeADealNumberInItsRangeOnly) {
    std::string error;
    auto o = parseOptions({"--deal-number", "11982", "--print-deal"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->dealNumber, 11982);
    EXPECT_TRUE(o->printDeal);
    for (const char* wrong : {"0", "1000001", "-3", "12x", ""}) {
        EXPECT_FALSE(parseOptions({"--deal-number", wrong}, error)) << wrong;
        EXPECT_EQ(error, "--deal-number takes a deal number from 1 to 1000000");
    }
    EXPECT_FALSE(parseOptions({"--deal-number"}, error));
    protocol::Deck deck{};
    std::iota(deck.begin(), deck.end(), 1);
    EXPECT_FALSE(parseOptions({"--deal", protocol::encodeDeck(deck), "--deal-number", "5"}, error));
    EXPECT_EQ(error, "--deal and --deal-number cannot go together");

    auto [output, status] = runGame("--deal-number 1000001");
    EXPECT_EQ(status, 2);
    EXPECT_NE(output.find("--deal-number takes a deal number from 1 to 1000000"), std::string::npos)
        << output;
}

TEST(Options, PrintTheDealThatWouldBeDealtAndExit) {
    auto [numbered, status] = runGame("--print-deal --deal-number 11982");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(numbered, "AH 3D KD JC 6C JD KC\n"
                        "AS 3H 6H 5D 2C 7D 8D\n"
                        "4H QS 5S 5C TH 8H 2S\n"
                        "AC QC 4D 8C QH 9C 3S\n"
                        "2D 8S 9H 9D 6D 2H\n"
                        "6S 7H JH TD TC QD\n"
                        "TS AD 9S KH 4S 4C\n"
                        "JS KS 3C 7C 7S 5H\n");
    // Deck index 1 is the two of spades, 52 the king of clubs.
    protocol::Deck deck{};
    std::iota(deck.begin(), deck.end(), 1);
    auto [given, givenStatus] = runGame("--print-deal --deal '" + protocol::encodeDeck(deck) + "'");
    EXPECT_EQ(givenStatus, 0);
    EXPECT_EQ(given.substr(0, given.find('\n')), "2S TS 5H QH 8D 3C AC");
    // The random one follows the seed.
    auto first = runGame("--print-deal --seed 5").first;
    EXPECT_EQ(runGame("--print-deal --seed 5").first, first);
    EXPECT_NE(runGame("--print-deal --seed 6").first, first);
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 8) << first;
}

TEST(Options, ResourcesDefaultToTheBuildFolderElseTheInstalledLayout) {
    auto root =
        std::filesystem::temp_directory_path() / ("resources-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "build" / "resources");
    std::filesystem::create_directories(root / "usr" / "games");
    // A resources folder beside the program wins. The second folder has none, so the answer is
    // share next to games, and that folder need not exist.
    EXPECT_EQ(defaultResourceFolder(root / "build"), root / "build" / "resources");
    EXPECT_EQ(defaultResourceFolder(root / "usr" / "games"),
              root / "usr" / "share" / "brindle-freecell");
    std::filesystem::remove_all(root);
}

} // namespace
