// The type-2 leaderboard question (twenty rows around a player in the middle of the board, with
// true ranks) put to each store, next to the same question put to a sorted set on a throw-away
// redis-server on loopback (ZREVRANK, then ZREVRANGE around it): the usual stack's yardstick.
// All three hold the same seeded population.
//
//   bench_leaderboard WORK_FOLDER [PLAYERS] [benchmark options]
//
// The populations are kept in WORK_FOLDER (the same files compare_stores.sh makes and reuses).

#include "server/store/postgres/postgres_store.h"
#include "server/store/sqlite/sqlite_store.h"

#include <benchmark/benchmark.h>
#include <hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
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

std::string work;
int players = 1000000;

std::string middlePlayer() {
    char id[32];
    std::snprintf(id, sizeof id, "71001%012d", players / 2);
    return id;
}

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}
void touch(const std::string& path) {
    std::ofstream{path};
}

std::string sqlitePath() {
    return work + "/bench-" + std::to_string(players) + ".db";
}

std::unique_ptr<Store> openSqlite() {
    std::string path = sqlitePath();
    if (!exists(path + ".ready")) {
        std::filesystem::remove(path);
        std::cerr << "seeding " << players << " players into " << path << " ...\n";
        sqlite::SqliteStore store(path, 1, Durability::Full);
        if (!store.seedPlayers(players, 1)) throw std::runtime_error("seeding failed");
        touch(path + ".ready");
    }
    return std::make_unique<sqlite::SqliteStore>(path, 2, Durability::Full);
}

// The cluster compare_stores.sh makes, started for the run and stopped at its end.
class Cluster {
  public:
    Cluster() : folder_(work + "/pg-" + std::to_string(players)) {
        bool seeded = exists(folder_ + "/ready");
        if (!run(seeded ? "resume" : "start")) throw std::runtime_error("no PostgreSQL cluster");
        if (!seeded) {
            std::ofstream(folder_ + "/data/postgresql.conf", std::ios::app)
                << "fsync = on\nfull_page_writes = on\n"
                   "shared_buffers = 512MB\nmax_connections = 300\n";
            run("stop");
            run("resume");
            std::cerr << "seeding " << players << " players into " << folder_ << " ...\n";
            postgres::PostgresStore store(url(), 1, Durability::Full);
            if (!store.seedPlayers(players, 1)) throw std::runtime_error("seeding failed");
            touch(folder_ + "/ready");
        }
    }
    ~Cluster() { run("stop"); }
    std::string url() const { return "postgresql:///brindle?host=" + folder_ + "&user=brindle"; }

  private:
    bool run(const std::string& command) const {
        return std::system((std::string(BRINDLE_POSTGRES_CLUSTER_SCRIPT) + " " + command + " " +
                            folder_ + " >/dev/null")
                               .c_str()) == 0;
    }
    std::string folder_;
};

int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// A redis-server on loopback holding no files, with the scores board of the SQLite population as
// the sorted set "scores" and the ratings board as "ratings".
class Redis {
  public:
    Redis() : port_(freePort()) {
        std::string port = std::to_string(port_);
        pid_ = fork();
        if (pid_ == 0) {
            execlp("redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1",
                   "--save", "", "--appendonly", "no", "--loglevel", "warning",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int attempt = 0; attempt < 100 && !context_; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            redisContext* context = redisConnect("127.0.0.1", port_);
            if (context && !context->err)
                context_ = context;
            else if (context)
                redisFree(context);
        }
        if (!context_) throw std::runtime_error("redis-server did not start");
        load();
    }
    ~Redis() {
        for (redisContext* writer : writers_)
            if (writer) redisFree(writer);
        redisFree(context_);
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    redisContext* context() { return context_; }
    // A connection of its own for writer thread `t`, made on first use.
    redisContext* writer(int t) {
        std::lock_guard lock(writersMutex_);
        if (writers_.size() <= static_cast<size_t>(t)) writers_.resize(t + 1, nullptr);
        if (!writers_[t]) writers_[t] = redisConnect("127.0.0.1", port_);
        return writers_[t];
    }

  private:
    void load() {
        sqlite3* db = nullptr;
        sqlite3_open_v2(sqlitePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT id, total_score, rating FROM players", -1, &rows, nullptr);
        int pending = 0;
        auto drain = [&] {
            for (; pending > 0; --pending) {
                void* reply = nullptr;
                redisGetReply(context_, &reply);
                freeReplyObject(reply);
            }
        };
        while (sqlite3_step(rows) == SQLITE_ROW) {
            auto id = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            redisAppendCommand(context_, "ZADD scores %lld %s",
                               static_cast<long long>(sqlite3_column_int64(rows, 1)), id);
            redisAppendCommand(context_, "ZADD ratings %lld %s",
                               static_cast<long long>(sqlite3_column_int64(rows, 2)), id);
            if ((pending += 2) >= 10000) drain();
        }
        drain();
        sqlite3_finalize(rows);
        sqlite3_close(db);
    }

    int port_;
    pid_t pid_ = -1;
    redisContext* context_ = nullptr;
    std::mutex writersMutex_;
    std::vector<redisContext*> writers_;
};

LeaderboardRequest aroundMiddle(Board board) {
    LeaderboardRequest request;
    request.board = board;
    request.aroundPlayer = true;
    request.wholeWorld = true;
    request.player = middlePlayer();
    return request;
}

// With `writeBetween`, a write (a coin for another player) commits before each question, outside
// the timing, so that the store cannot answer from what it read before.
void askStore(benchmark::State& state, Store& store, Board board, bool writeBetween) {
    auto request = aroundMiddle(board);
    std::string other = "71001000000000000";
    for (auto _ : state) {
        if (writeBetween) {
            state.PauseTiming();
            auto granted = store.grantPromoCoins(other, 1);
            state.ResumeTiming();
            if (!granted || !*granted) {
                state.SkipWithError("the store did not take the write");
                break;
            }
        }
        auto page = store.leaderboard(request);
        if (!page || page->outcome != LeaderboardPage::Outcome::Read || page->rows.size() != 20) {
            state.SkipWithError("the store did not answer a full page");
            break;
        }
        benchmark::DoNotOptimize(page);
    }
}

void askRedis(benchmark::State& state, Redis& redis, const char* set) {
    std::string player = middlePlayer();
    for (auto _ : state) {
        auto* rank = static_cast<redisReply*>(
            redisCommand(redis.context(), "ZREVRANK %s %s", set, player.c_str()));
        long long at = rank->integer;
        freeReplyObject(rank);
        auto* rows = static_cast<redisReply*>(
            redisCommand(redis.context(), "ZREVRANGE %s %lld %lld WITHSCORES", set,
                         at < 10 ? 0 : at - 10, (at < 10 ? 0 : at - 10) + 19));
        if (rows->elements != 40) state.SkipWithError("redis did not answer a full page");
        freeReplyObject(rows);
    }
}

// Starts and results (for Redis, a move of a member in both sets) at a steady pace from
// threads of their own while a question is timed, so that pages are asked while boards change.
constexpr int WRITES_PER_SECOND = 2000;
constexpr int WRITER_THREADS = 4;

std::string playerAt(std::uint32_t n) {
    char id[32];
    std::snprintf(id, sizeof id, "71001%012u", n % static_cast<std::uint32_t>(players));
    return id;
}

class SteadyWrites {
  public:
    // `write(thread, random)` makes one write; the threads together make WRITES_PER_SECOND.
    template <typename Write> explicit SteadyWrites(Write write) {
        auto gap = std::chrono::microseconds(1000000 * WRITER_THREADS / WRITES_PER_SECOND);
        for (int t = 0; t < WRITER_THREADS; ++t)
            threads_.emplace_back([this, t, gap, write] {
                std::mt19937 random(7000 + t);
                auto next = std::chrono::steady_clock::now();
                while (!stop_) {
                    if (!write(t, random)) failed_ = true;
                    next += gap;
                    std::this_thread::sleep_until(next);
                }
            });
    }
    ~SteadyWrites() {
        stop_ = true;
        for (auto& thread : threads_)
            thread.join();
    }
    bool failed() const { return failed_; }

  private:
    std::atomic<bool> stop_{false}, failed_{false};
    std::vector<std::thread> threads_;
};

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Each write starts a challenge for a player drawn at random (joining a waiting game when there
// is one) and reports that player's result on it, so games are decided and ratings move.
SteadyWrites storeWrites(Store& store) {
    return SteadyWrites([&store](int, std::mt19937& random) {
        static const std::string deck = [] {
            std::string cards = "[";
            for (int card = 1; card <= 52; ++card)
                cards += std::to_string(card) + (card < 52 ? "," : "]");
            return cards;
        }();
        std::string player = playerAt(random());
        auto started = store.startChallenge({player, deck, std::nullopt, unixNow()});
        if (!started || !*started) return false;
        int k = 10 + static_cast<int>(random() % 40);
        auto reported = store.reportResult({(*started)->gameId, player, k * (k + 1) / 2, 0});
        return reported && *reported == ReportOutcome::Stored;
    });
}

void askStoreUnderWrites(benchmark::State& state, Store& store, Store& writer, Board board) {
    SteadyWrites writes = storeWrites(writer);
    askStore(state, store, board, false);
    if (writes.failed()) state.SkipWithError("the store refused a steady write");
}

void askRedisUnderWrites(benchmark::State& state, Redis& redis, const char* set) {
    SteadyWrites writes([&redis](int t, std::mt19937& random) {
        redisContext* context = redis.writer(t);
        std::string player = playerAt(random());
        for (const char* board : {"scores", "ratings"}) {
            auto* reply = static_cast<redisReply*>(
                redisCommand(context, "ZINCRBY %s %d %s", board,
                             static_cast<int>(random() % 21) - 10, player.c_str()));
            if (!reply) return false;
            freeReplyObject(reply);
        }
        return true;
    });
    askRedis(state, redis, set);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::cerr << "usage: bench_leaderboard WORK_FOLDER [PLAYERS] [benchmark options]\n";
        return 2;
    }
    work = argv[1];
    if (argc > 2) players = std::stoi(argv[2]);
    std::filesystem::create_directories(work);

    auto sqliteStore = openSqlite();
    Cluster cluster;
    postgres::PostgresStore postgresStore(cluster.url(), 2, Durability::Full);
    Redis redis;

    for (auto [name, board, set] : {std::tuple{"scores", Board::Score, "scores"},
                                    std::tuple{"ratings", Board::Rating, "ratings"}}) {
        std::string suffix = std::string("/") + name;
        benchmark::RegisterBenchmark(("sqlite_store" + suffix).c_str(), askStore,
                                     std::ref(*sqliteStore), board, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("postgres_store" + suffix).c_str(), askStore,
                                     std::ref(postgresStore), board, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("postgres_store_after_a_write" + suffix).c_str(), askStore,
                                     std::ref(postgresStore), board, true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("redis_zrevrank_zrevrange" + suffix).c_str(), askRedis,
                                     std::ref(redis), set)
            ->Unit(benchmark::kMicrosecond);
    }
    // The steady writes go through a store of their own, as another server's would.
    postgres::PostgresStore writerStore(cluster.url(), WRITER_THREADS + 1, Durability::Full);
    for (auto [name, board, set] : {std::tuple{"scores", Board::Score, "scores"},
                                    std::tuple{"ratings", Board::Rating, "ratings"}}) {
        std::string suffix = std::string("/") + name;
        benchmark::RegisterBenchmark(("postgres_store_under_writes" + suffix).c_str(),
                                     askStoreUnderWrites, std::ref(postgresStore),
                                     std::ref(writerStore), board)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("redis_under_writes" + suffix).c_str(), askRedisUnderWrites,
                                     std::ref(redis), set)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
