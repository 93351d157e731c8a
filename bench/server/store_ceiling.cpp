// The store's own ceiling for the writes of two endpoints: what the server does for a challenge
// start and for a result (the session check, then the store operation), called straight on the
// store from as many threads as wrk has connections, without HTTP. Against it, the endpoint's
// figure says how much the HTTP layer and the handlers cost.
//
//   bench_store_ceiling (--db FILE | --postgres URL) SESSIONS SECONDS THREADS full|relaxed
//
// SESSIONS is a "player token" file as make_sessions writes it. Starts are made by players drawn
// at random; then each game started is reported on once by its player (no repeats).

#include "server/accounts/sessions.h"
#include "server/store/postgres/postgres_store.h"
#include "server/store/sqlite/sqlite_store.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace server;
using Clock = std::chrono::steady_clock;

struct Player {
    PlayerId id;
    std::string tokenHash;
};

struct Game {
    GameId id;
    const Player* player;
};

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The session check every acting request makes first.
bool sessionHolds(Store& store, const Player& player) {
    std::int64_t now = unixNow();
    auto owner = store.sessionPlayer(player.tokenHash, now, now - 90 * 86400);
    return owner && *owner && **owner == player.id;
}

struct Tally {
    std::atomic<long> done{0}, refused{0};
};

// Runs `work(thread, tally)` on `threads` threads until each returns false or `seconds` pass;
// prints the rate.
template <class Work> void measure(const char* name, int threads, double seconds, Work work) {
    Tally tally;
    std::atomic<bool> stop{false};
    auto begin = Clock::now();
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&, t] {
            while (!stop && work(t, tally))
                ++tally.done;
            stop = true; // one thread out of work ends the measurement
        });
    while (!stop && Clock::now() - begin < std::chrono::duration<double>(seconds))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stop = true;
    for (auto& thread : running)
        thread.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    std::printf("%s %.0f ops/s refused %ld of %ld\n", name, tally.done / elapsed,
                tally.refused.load(), tally.done.load());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 7 || (std::string(argv[1]) != "--db" && std::string(argv[1]) != "--postgres")) {
        std::cerr << "usage: bench_store_ceiling (--db FILE | --postgres URL) SESSIONS SECONDS "
                     "THREADS full|relaxed\n";
        return 2;
    }
    double seconds = std::stod(argv[4]);
    int threads = std::stoi(argv[5]);
    Durability durability =
        std::string(argv[6]) == "relaxed" ? Durability::Relaxed : Durability::Full;
    std::vector<Player> players;
    std::ifstream sessions(argv[3]);
    for (std::string id, token; sessions >> id >> token;)
        players.push_back({id, sessionTokenHash(token)});
    if (players.empty()) {
        std::cerr << "no players in " << argv[3] << "\n";
        return 1;
    }
    // As the server sizes its pool for its threads.
    size_t connections = static_cast<size_t>(threads) + 1;
    std::unique_ptr<Store> store;
    if (std::string(argv[1]) == "--db")
        store = std::make_unique<sqlite::SqliteStore>(argv[2], connections, durability);
    else
        store = std::make_unique<postgres::PostgresStore>(argv[2], connections, durability);

    std::string deck = "[";
    for (int card = 1; card <= 52; ++card)
        deck += std::to_string(card) + (card < 52 ? "," : "]");
    std::vector<std::vector<Game>> games(static_cast<size_t>(threads));
    std::vector<std::mt19937> random;
    for (int t = 0; t < threads; ++t)
        random.emplace_back(1000 + t);
    measure("start", threads, seconds, [&](int t, Tally& tally) {
        const Player& player = players[random[t]() % players.size()];
        auto started = sessionHolds(*store, player)
                           ? store->startChallenge({player.id, deck, std::nullopt, unixNow()})
                           : StoreResult<std::optional<StartedChallenge>>(StoreFailure{"session"});
        if (started && *started)
            games[t].push_back({(*started)->gameId, &player});
        else
            ++tally.refused;
        return true;
    });
    std::vector<size_t> next(static_cast<size_t>(threads), 0);
    measure("result", threads, seconds, [&](int t, Tally& tally) {
        if (next[t] == games[t].size()) return false;
        const Game& game = games[t][next[t]++];
        int k = 10 + static_cast<int>(game.id % 40);
        auto outcome = sessionHolds(*store, *game.player)
                           ? store->reportResult({game.id, game.player->id, k * (k + 1) / 2, 0})
                           : StoreResult<ReportOutcome>(StoreFailure{"session"});
        if (!outcome || *outcome != ReportOutcome::Stored) ++tally.refused;
        return true;
    });
    return 0;
}
