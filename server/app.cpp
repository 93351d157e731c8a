#include "server/app.h"

#include "server/http/http_server.h"
#include "server/log.h"
#include "server/store/postgres/postgres_store.h"
#include "server/store/sqlite/sqlite_store.h"

#include <curl/curl.h>
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <pthread.h>
#include <sstream>
#include <thread>

namespace server {

namespace {

// The memory the password hashes running at once may take together.
constexpr size_t PASSWORD_MEMORY_BYTES = 256u << 20;

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The real clock, or one that starts at `start` and runs on from there.
std::function<std::int64_t()> serverClock(std::optional<std::int64_t> start) {
    if (!start) return unixNow;
    std::int64_t offset = *start - unixNow();
    return [offset] { return unixNow() + offset; };
}

// The PostgreSQL store when an address is given, else the SQLite file.
std::unique_ptr<Store> openStore(const std::string& database, const std::string& postgresUrl,
                                 size_t connections, Durability durability) {
    try {
        if (!postgresUrl.empty())
            return std::make_unique<postgres::PostgresStore>(postgresUrl, connections, durability);
        return std::make_unique<sqlite::SqliteStore>(database, connections, durability);
    } catch (const std::exception& error) {
        logLine("cannot open the database: " + std::string(error.what()));
        return nullptr;
    }
}

std::optional<std::vector<PromotedGame>> loadPromotedGames(const std::optional<std::string>& file) {
    // No file means an empty list, which is a valid result; nullopt stands for a file that cannot
    // be read or parsed, and it keeps serve from starting.
    if (!file) return std::vector<PromotedGame>{};
    std::ifstream in(*file);
    if (!in) {
        logLine("cannot read the promoted games from " + *file);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto games = readPromotedGames(text.str(), error);
    if (!games) logLine("the promoted games in " + *file + " are not valid: " + error);
    return games;
}

// Closes overdue games every `interval` until stopped.
class DeadlineSweep {
  public:
    DeadlineSweep(Store& store, int deadlineSeconds)
        : thread_([this, &store, deadlineSeconds] { run(store, deadlineSeconds); }) {}
    ~DeadlineSweep() {
        {
            // The flag is set under the mutex so that the change cannot fall between the sweep's
            // test of it and its going to sleep, where the wake-up would be lost.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

  private:
    void run(Store& store, int deadlineSeconds) {
        // A tenth of the deadline, in milliseconds, within limits: 60 s gives a sweep every 6 s,
        // 600 s would give 60 s and is held to 30 s, and 0 gives 100 ms.
        auto interval = std::chrono::milliseconds(std::clamp(deadlineSeconds * 100, 100, 30000));
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, interval, [this] { return stopping_; })) {
            // The store is called without the lock, so the destructor can set the flag during a
            // long sweep; its join still waits for that sweep to end.
            lock.unlock();
            // Passes the latest time that counts as overdue: at second 1000 with a deadline of 60
            // that is 940.
            auto closed = store.closeOverdueGames(unixNow() - deadlineSeconds);
            if (!closed)
                logLine("closing overdue games failed: " + closed.failure());
            else if (*closed > 0)
                logLine("closed " + std::to_string(*closed) + " overdue game(s) as disconnected");
            // The wait needs the lock held again, both to read the flag and to release it while
            // sleeping.
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    // Has to stay the last member: members are built in the order of declaration, and the thread
    // uses the mutex, the condition and the flag as soon as it starts.
    std::thread thread_;
};

} // namespace

int serve(const ServeOptions& options) {
    // SIGTERM and SIGINT are taken by one thread that stops the server; every other thread,
    // started after this, keeps them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up while its answer is written, and a file that may grow no further,
    // must cost a failed write, not the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    if (sodium_init() < 0 || curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        logLine("cannot start the crypto or HTTP client library");
        return 1;
    }
    int threads = options.threads > 0
                      ? options.threads
                      : std::max(8, 2 * static_cast<int>(std::thread::hardware_concurrency()));
    auto store = openStore(options.database, options.postgresUrl, static_cast<size_t>(threads) + 1,
                           options.durability);
    auto promoted = loadPromotedGames(options.promoFile);
    if (!store || !promoted) return 1;
    FacebookIdentity facebook(options.graphUrl);
    PasswordWork passwords(std::max(1u, std::thread::hardware_concurrency()),
                           PASSWORD_MEMORY_BYTES);
    LoginThrottle logins(std::chrono::milliseconds(options.loginDelayMilliseconds));
    Service service{*store,
                    facebook,
                    passwords,
                    logins,
                    std::move(*promoted),
                    serverClock(options.clockStart),
                    options.sessionLifetimeSeconds};
    HttpLimits limits;
    limits.requestDeadline = std::chrono::seconds(options.requestDeadlineSeconds);
    limits.maxConnections = static_cast<unsigned>(options.maxConnections);
    limits.connectionsPerAddress = static_cast<unsigned>(options.connectionsPerAddress);
    limits.trustedProxies = options.trustedProxies;
    limits.workers = static_cast<size_t>(threads);
    // One event loop per processor: a loop answers /healthz and moves bytes on its own.
    limits.eventThreads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    HttpServer http(service, std::move(limits));
    if (options.promoPictures && !http.servePictures(*options.promoPictures)) {
        logLine("cannot serve the promotion pictures from " + *options.promoPictures);
        return 1;
    }
    int port = http.bind(options.bind, options.port);
    if (port < 0) {
        logLine("cannot listen on " + options.bind + ":" + std::to_string(options.port));
        return 1;
    }
    DeadlineSweep sweep(*store, options.resultDeadlineSeconds);
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        logLine("stopping on signal " + std::to_string(signal));
        http.stop();
    });
    logLine("listening on " + options.bind + ":" + std::to_string(port));
    bool served = http.serve();
    pthread_kill(stopper.native_handle(), SIGTERM); // no-op when the stopper already returned
    stopper.join();
    curl_global_cleanup();
    logLine("stopped");
    return served ? 0 : 1;
}

int grantCoins(const GrantCoinsOptions& options) {
    auto store = openStore(options.database, options.postgresUrl, 1, Durability::Full);
    if (!store) return 1;
    auto granted = store->grantPromoCoins(options.player, options.coins);
    if (!granted) {
        logLine("granting coins failed: " + granted.failure());
        return 1;
    }
    if (!*granted) {
        logLine("no player " + options.player);
        return 1;
    }
    std::cout << "granted " << options.coins << " coins to player " << options.player << "\n";
    return 0;
}

int seedPlayers(const SeedOptions& options) {
    auto store = openStore(options.database, options.postgresUrl, 1, Durability::Full);
    if (!store) return 1;
    auto seeded = store->seedPlayers(options.players, options.seed);
    if (!seeded) {
        logLine("seeding failed: " + seeded.failure());
        return 1;
    }
    std::cout << "added " << options.players << " players\n";
    return 0;
}

} // namespace server
