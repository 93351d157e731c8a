// A power cut under load: every start and every result the server answered before its disk lost
// power is found once the server runs again on what the disk kept. The cut is made by a preloaded
// library (power_cut_shim.c) that takes back every write not yet flushed and then fails every
// flush; SQLite only (on PostgreSQL the database's own crash is tested in postgres/).

#include "players.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace servertest {
namespace {

using nlohmann::json;

constexpr int COL_GAME_ID = 0, COL_MY_SCORE = 7;

int pointsOf(int k) {
    return k * (k + 1) / 2;
}

// What the server promised: the games each player was answered to be in, and the results it
// answered "OK" to.
struct Promises {
    struct Result {
        std::string player;
        long long game;
        int score;
    };
    std::mutex mutex;
    std::vector<std::pair<std::string, long long>> starts;
    std::vector<Result> results;
    std::atomic<int> refused{0}; // answers other than a game or "OK"

    size_t answered() {
        std::lock_guard lock(mutex);
        return starts.size() + results.size();
    }
};

// Each player starts a game and reports a result for it, again and again until told to stop.
void play(const ServerProcess& server, const std::string& player, int round0,
          const std::atomic<bool>& stop, Promises& promises) {
    for (int round = round0; round < round0 + 60 && !stop; ++round) {
        json started = start(server, player, shuffledDeck(static_cast<unsigned>(round)));
        if (!started.is_array() || started.size() < 2) {
            ++promises.refused;
            continue;
        }
        long long game = started[1];
        {
            std::lock_guard lock(promises.mutex);
            promises.starts.emplace_back(player, game);
        }
        int score = pointsOf(1 + round % 50);
        if (report(server, game, player, score, 0) == "OK") {
            std::lock_guard lock(promises.mutex);
            promises.results.push_back({player, game, score});
        } else {
            ++promises.refused;
        }
    }
}

TEST(PowerCut, EveryAnsweredWriteOnSqliteSurvivesACutUnderLoad) {
    std::string cutFile =
        (std::filesystem::temp_directory_path() / ("brindle-power-cut-" + std::to_string(getpid())))
            .string();
    std::filesystem::remove(cutFile);
    // The library goes before the sanitizer's runtime, which is told not to mind.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string asanBefore = asan ? asan : "";
    setenv("ASAN_OPTIONS", (asanBefore + ":verify_asan_link_order=0").c_str(), 1);
    setenv("BRINDLE_POWER_CUT_FILE", cutFile.c_str(), 1);
    setenv("LD_PRELOAD", BRINDLE_POWER_CUT_SHIM, 1);
    FakeGraph graph;
    ServerProcess server({"--facebook-graph-url", graph.url()});
    unsetenv("LD_PRELOAD");
    unsetenv("BRINDLE_POWER_CUT_FILE");
    if (asan)
        setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    std::string db = server.folder() + "/test.db";
    if (!std::filesystem::exists(db)) GTEST_SKIP() << "the server does not run on a SQLite file";

    std::vector<std::string> players;
    for (int i = 0; i < 12; ++i) {
        players.push_back(std::to_string(7100 + i));
        ASSERT_EQ(makeFacebookPlayer(server, players.back(), "n" + players.back(), "44"), "OK");
    }
    Promises promises;
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (size_t i = 0; i < players.size(); ++i)
        clients.emplace_back(
            [&, i] { play(server, players[i], static_cast<int>(i), stop, promises); });
    for (int wait = 0; wait < 2000 && promises.answered() < 150; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ofstream(cutFile).put('\n');
    // The writes after the cut are refused, and the power is gone for good.
    for (int wait = 0; wait < 400 && promises.refused < 10; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(server.pid(), SIGKILL);
    stop = true;
    for (auto& client : clients)
        client.join();
    std::filesystem::remove(cutFile);
    EXPECT_GE(promises.refused, 10) << "the cut did not take";
    ASSERT_GT(promises.results.size(), 0u);

    // The index beside the log lived in memory that the cut took too.
    std::filesystem::remove(db + "-shm");
    server.restart();
    std::map<std::string, std::map<long long, json>> lists;
    for (const auto& player : players)
        for (const json& row : games(server, player))
            lists[player][row[COL_GAME_ID].get<long long>()] = row;
    for (const auto& [player, game] : promises.starts)
        EXPECT_TRUE(lists[player].count(game)) << "the start of game " << game << " was lost";
    for (const auto& result : promises.results) {
        const json& row = lists[result.player][result.game];
        ASSERT_TRUE(row.is_array()) << "game " << result.game << " was lost";
        EXPECT_EQ(row[COL_MY_SCORE], result.score) << "the result of game " << result.game;
    }
}

} // namespace
} // namespace servertest
