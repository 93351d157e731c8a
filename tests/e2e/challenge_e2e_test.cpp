// One whole challenge between two players: two game processes with a documents folder each and
// one real brindle-server. A hosts, B joins with A's deal, both play it through the game screen,
// send their scores from the main menu and open the result in the lobby.

#include "client_process.h"
#include "protocol/rating.h"
#include "server/players.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using servertest::ServerProcess;

// Whatever follows "ok " in an answer, split at blanks; empty when the answer is not "ok".
std::vector<std::string> okWords(const std::string& answer) {
    std::istringstream in(answer);
    std::vector<std::string> words;
    std::string word;
    in >> word;
    if (word != "ok") return {};
    while (in >> word)
        words.push_back(word);
    return words;
}

class ChallengeEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brindle-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // The saved login of an account made in the game, as a login leaves it.
    void saveLogin(const std::string& documents, const std::string& id, const std::string& name,
                   int country) {
        std::filesystem::create_directories(folder / documents);
        nlohmann::json login = {{"username", name},
                                {"id", id},
                                {"country", country},
                                {"loginMethod", 1},
                                {"session", servertest::sessionOf(id)}};
        std::ofstream(folder / documents / "lq_st.txt") << login.dump();
    }

    // Pictures of the real round trip, for a person to look at, beside the screen tests' ones.
    static std::string picture(const std::string& name) {
        auto folder = std::filesystem::path(BRINDLE_RESOURCE_DIR).parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }

    std::filesystem::path folder;
};

TEST_F(ChallengeEndToEnd, TwoPlayersPlayOneDealAndSeeTheWinner) {
    ServerProcess server;
    std::string url = server.url();
    ASSERT_EQ(servertest::makeGamePlayer(server, "1001", "alice", "pw-a", "5"), "OK");
    ASSERT_EQ(servertest::makeGamePlayer(server, "1002", "bob", "pw-b", "44"), "OK");
    saveLogin("a", "1001", "alice", 5);
    saveLogin("b", "1002", "bob", 44);
    ClientProcess a(folder / "a", url, 11);
    ClientProcess b(folder / "b", url, 22);

    EXPECT_EQ(a.ask("lobby"), "ok -");
    auto hosted = okWords(a.ask("start"));
    ASSERT_EQ(hosted.size(), 3u);
    EXPECT_EQ(hosted[0], "1");
    EXPECT_EQ(b.ask("lobby"), "ok -");
    auto joined = okWords(b.ask("start"));
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(joined[0], "0");
    EXPECT_EQ(joined[1], hosted[1]);
    EXPECT_EQ(joined[2], hosted[2]) << "B deals A's deal card for card";

    auto won = okWords(a.ask("win"));
    ASSERT_EQ(won.size(), 1u);
    EXPECT_GT(std::stoi(won[0]), 0) << "A wins with seconds left";
    auto finished = okWords(b.ask("finish"));
    ASSERT_EQ(finished.size(), 1u);

    // Each main menu sends its score on entry and goes on to the lobby once it is taken. A client's
    // clock runs only during its own commands, so each main menu is entered (at the end of its
    // fade) during "arrive": A's score reaches the server before B's.
    EXPECT_EQ(a.ask("arrive"), "ok Waiting") << "B's score is not sent yet";
    EXPECT_EQ(b.ask("arrive"), "ok New!");
    EXPECT_EQ(a.ask("refresh"), "ok New!");
    EXPECT_EQ(a.ask("picture " + picture("e2e_lobby.png")), "ok");
    nlohmann::json hostRow = servertest::games(server, "1001")[0];
    nlohmann::json joinerRow = servertest::games(server, "1002")[0];
    EXPECT_EQ(hostRow[0].dump(), hosted[1]);
    EXPECT_EQ(hostRow[8], std::stoi(won[0])) << "A's time bonus";
    EXPECT_EQ(joinerRow[7], std::stoi(finished[0])) << "B's points, with no time bonus";
    EXPECT_EQ(joinerRow[8], 0);
    EXPECT_EQ(hostRow[13], 1) << "A won";

    // The joiner lost: its change is the game's, the host's the negation.
    int change = protocol::calcELO(0.0, 1500, 1500);
    ASSERT_EQ(hostRow[6], change);
    ASSERT_EQ(a.ask("coins"), "ok");
    ASSERT_EQ(b.ask("coins"), "ok");
    auto revealed = okWords(a.ask("open 1 " + picture("e2e_result_won.png")));
    ASSERT_EQ(revealed.size(), 4u);
    EXPECT_EQ(std::stoi(revealed[1]), std::stoi(revealed[0]) + 5) << "the winner is paid";
    EXPECT_EQ(revealed[2], "3195") << "the arrow points at A";
    EXPECT_EQ(revealed[3], std::to_string(-change));
    auto lost = okWords(b.ask("open 1 " + picture("e2e_result_lost.png")));
    ASSERT_EQ(lost.size(), 4u);
    EXPECT_EQ(lost[1], lost[0]);
    EXPECT_EQ(lost[2], "3285") << "the arrow points at A, on B's right";
    EXPECT_EQ(lost[3], std::to_string(change));

    EXPECT_EQ(a.ask("refresh"), "ok Won");
    EXPECT_EQ(b.ask("refresh"), "ok Lost");
    auto seen = okWords(a.ask("open 1"));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1], seen[0]) << "a win pays once";
    EXPECT_EQ(seen[2], "none") << "a seen result is not revealed again";
    EXPECT_EQ(servertest::games(server, "1001")[0][5], 1);
    EXPECT_EQ(servertest::games(server, "1002")[0][5], 1);
    EXPECT_EQ(servertest::rating(server, "1001")[0][0], 1500 - change);
    EXPECT_EQ(servertest::rating(server, "1002")[0][0], 1500 + change);
}

} // namespace
