// The store's own ceiling for the writes of the acting endpoints: what the server does for a
// challenge start, a result, a seen mark, a country, an upload of points and a coin collection
// (the session check, then the store operation), called straight on the store from as many
// threads as wrk has connections, without HTTP. Against it, the endpoint's figure says how much
// the HTTP layer and the handlers cost.
//
//   bench_store_ceiling (--db FILE | --postgres URL) SESSIONS SECONDS THREADS full|relaxed
//
// SESSIONS is a "player token" file as make_sessions writes it. Starts are made by players drawn
// at random; then each game started is reported on once by its player (no repeats), and then
// marked seen once by that player. Countries, uploads (one point, then the top of the score board,
// as the game asks) and coin collections are by players drawn at random: a country drawn at random
// too, and no coins on offer, so a collection finds none (the endpoint's usual answer).

#include "server/accounts/sessions.h"
#include "server/store/postgres/postgres_store.h"
#include "server/store/sqlite/sqlite_store.h"

#include <algorithm>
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
    std::fill(next.begin(), next.end(), 0);
    measure("seen", threads, seconds, [&](int t, Tally& tally) {
        if (next[t] == games[t].size()) return false;
        const Game& game = games[t][next[t]++];
        auto outcome = sessionHolds(*store, *game.player)
                           ? store->markSeen(game.player->id, game.id)
                           : StoreResult<SeenOutcome>(StoreFailure{"session"});
        if (!outcome || *outcome != SeenOutcome::Marked) ++tally.refused;
        return true;
    });
    // The rest act for players drawn at random; `act` answers whether the store did it.
    auto forRandomPlayers = [&](const char* name, auto act) {
        measure(name, threads, seconds, [&](int t, Tally& tally) {
            const Player& player = players[random[t]() % players.size()];
            if (!sessionHolds(*store, player) || !act(player, random[t])) ++tally.refused;
            return true;
        });
    };
    forRandomPlayers("country", [&](const Player& player, std::mt19937& draw) {
        auto updated = store->setCountry(player.id, 1 + static_cast<int>(draw() % 196));
        return updated && *updated;
    });
    forRandomPlayers("upload", [&](const Player& player, std::mt19937&) {
        auto page = store->leaderboard({Board::Score, false, true, player.id, 1, unixNow()});
        return page && page->outcome == LeaderboardPage::Outcome::Read;
    });
    forRandomPlayers("coins", [&](const Player& player, std::mt19937&) {
        auto collected = store->collectPromoCoins(player.id);
        return collected && collected->outcome == CoinCollection::Outcome::Collected;
    });
    return 0;
}
