// Hostile clients against who may act, password work, uploads and the store's health: each
// attempt is refused or bounded, and what the protocol shows of the players stays as it was.

#include "players.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <future>

namespace servertest {
namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
using std::chrono::milliseconds;

constexpr int LOGIN_DELAY_MS = 100;

protocol::FormFields countryFields(const std::string& player, const std::string& country = "12") {
    return {{"id", player}, {"player1", "p" + player}, {"country", country}, {"fbID", "NULL"}};
}

protocol::FormFields loginFields(const std::string& name, const std::string& password) {
    return {{"player1", name}, {"pwd", digestOf(password)}};
}

protocol::FormFields uploadFields(const std::string& player, const std::string& points) {
    return {{"player", player}, {"type", "1"},       {"leaderboardID", "2"},
            {"score", points},  {"playerName", "p"}, {"world", "1"}};
}

std::string bearer(const std::string& token) {
    return "Bearer " + token;
}

class HostileSessions : public ::testing::Test {
  protected:
    FakeGraph graph;
    std::unique_ptr<ServerProcess> server;

    void SetUp() override { startServer({}); }

    void startServer(const std::vector<std::string>& extra) {
        std::vector<std::string> args{"--facebook-graph-url", graph.url(), "--login-delay",
                                      std::to_string(LOGIN_DELAY_MS)};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<ServerProcess>(args);
        ASSERT_EQ(makeGamePlayer(*server, "1001", "p1001", "pw"), "OK");
        ASSERT_EQ(makeFacebookPlayer(*server, "1002", "p1002"), "OK");
    }

    std::string state() const { return observableState(*server, {"0", "1001", "1002"}); }
    // A new session of player 1001.
    std::string login() const {
        return server->post("loginUser.php", loginFields("p1001", "pw")).sessionToken;
    }
    bool acts(const std::string& token) const {
        return server
                   ->postAuthorized("updatePlayerCountry.php", countryFields("1001"), bearer(token))
                   .body == "OK";
    }
    std::string sqliteFile() const {
        std::string file = server->folder() + "/test.db";
        return std::filesystem::exists(file) ? file : std::string();
    }
};

TEST_F(HostileSessions, NobodyIsNeverActedFor) {
    const std::string before = state();
    const std::string deck = shuffledDeck(1);
    // Player 0 as an account: refused as malformed, in the game and through Facebook.
    EXPECT_EQ(makeGamePlayer(*server, "0", "Zero", "pw"), "e1");
    EXPECT_EQ(makeFacebookPlayer(*server, "0", "Zero"), "e1");
    EXPECT_EQ(server->post("loginUser.php", loginFields("Zero", "pw")).body, "[]");

    // Every request that acts, for player 0, with no token and with a real player's.
    const std::vector<std::pair<std::string, protocol::FormFields>> acting = {
        {"game2015.php", {{"player", "0"}, {"playerName", "x"}, {"deck", deck}, {"oppNot", ""}}},
        {"gameScoreUpdate.php", {{"id", "1"}, {"score", "3"}, {"hands", "0"}, {"playerID", "0"}}},
        {"gameSawUpdate.php", {{"playerID", "0"}, {"id", "1"}}},
        {"coinsUpdate.php", {{"playerID", "0"}}},
        {"updatePlayerCountry.php", countryFields("0")},
        {"leaderboardSelect.php", uploadFields("0", "1000000000")},
        {"logout.php", {{"playerID", "0"}}},
    };
    for (const auto& [endpoint, fields] : acting)
        for (const std::string& authorization : {std::string(), bearer(sessionOf("1001"))}) {
            Reply reply = server->postAuthorized(endpoint, fields, authorization);
            EXPECT_EQ(reply.body, "e4") << endpoint << " with '" << authorization << "'";
            EXPECT_EQ(reply.status, 401) << endpoint;
        }
    EXPECT_EQ(state(), before);
}

TEST_F(HostileSessions, APlayerKeepsTenSessionsAndLogoutEndsOne) {
    std::vector<std::string> tokens = {sessionOf("1001")};
    for (int i = 0; i < 11; ++i)
        tokens.push_back(login());
    ASSERT_EQ(tokens.size(), 12u);
    // The two oldest lapsed; the ten newest act.
    for (size_t i = 0; i < tokens.size(); ++i)
        EXPECT_EQ(acts(tokens[i]), i >= 2) << "session " << i;

    const std::string before = state();
    struct Logout {
        const char* caller;
        std::string player, authorization;
        int status;
    };
    const std::vector<Logout> refused = {
        {"no token", "1001", "", 401},
        {"an unknown token", "1001", bearer(std::string(64, 'a')), 401},
        {"another player's token", "1001", bearer(sessionOf("1002")), 403},
        {"a token of another player's id", "1002", bearer(tokens.back()), 403},
        {"no player", "", bearer(tokens.back()), 400},
    };
    for (const Logout& logout : refused) {
        protocol::FormFields fields;
        if (!logout.player.empty()) fields = {{"playerID", logout.player}};
        Reply reply = server->postAuthorized("logout.php", fields, logout.authorization);
        EXPECT_EQ(reply.status, logout.status) << logout.caller;
        EXPECT_NE(reply.body, "OK") << logout.caller;
    }
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(acts(tokens.back())) << "a refused logout ends nothing";

    Reply ended = server->postAuthorized("logout.php", {{"playerID", "1001"}}, bearer(tokens[11]));
    EXPECT_EQ(ended.status, 200);
    EXPECT_EQ(ended.body, "OK");
    EXPECT_FALSE(acts(tokens[11]));
    EXPECT_EQ(
        server->postAuthorized("logout.php", {{"playerID", "1001"}}, bearer(tokens[11])).status,
        401);
    EXPECT_TRUE(acts(tokens[10])) << "the player's other sessions go on";
}

// Lower bounds only: the delays are what is built, however slow the machine.
TEST_F(HostileSessions, FailedLoginsAreSlowedAndAnUnknownNameLooksLikeAWrongPassword) {
    const std::string before = state();
    auto timedLogin = [&](const std::string& name, const std::string& password) {
        auto started = Clock::now();
        Reply reply = server->post("loginUser.php", loginFields(name, password));
        return std::pair{reply, std::chrono::duration_cast<milliseconds>(Clock::now() - started)};
    };
    // A wrong password and an unknown name are answered alike, neither before the first delay.
    for (const char* name : {"p1001", "nobody-by-this-name"}) {
        auto [reply, took] = timedLogin(name, "guess");
        EXPECT_EQ(reply.body, "[]") << name;
        EXPECT_GE(took.count(), LOGIN_DELAY_MS) << name;
    }
    // Two failures from this address: the next login, even a good one, waits its turn.
    auto [good, took] = timedLogin("p1001", "pw");
    EXPECT_EQ(good.sessionToken.size(), 64u);
    EXPECT_GE(took.count(), LOGIN_DELAY_MS);

    // Guesses sent side by side queue one delay apart; those whose turn would come too late are
    // refused at once, and none is let through.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(timedLogin("p1001", "guess").first.body, "[]");
    std::vector<std::future<Reply>> burst;
    for (int i = 0; i < 8; ++i)
        burst.push_back(std::async(std::launch::async, [&] {
            return server->post("loginUser.php", loginFields("p1001", "guess"));
        }));
    int refused = 0;
    for (auto& reply : burst) {
        Reply answer = reply.get();
        EXPECT_TRUE(answer.body == "[]" || answer.body == "e6") << answer.body;
        EXPECT_TRUE(answer.sessionToken.empty());
        refused += answer.body == "e6";
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(state(), before);
}

// Behind a trusted balancer every client comes from its address: the address the balancer
// forwards is the one whose failures count.
TEST_F(HostileSessions, FailuresCountForTheAddressTheBalancerForwards) {
    startServer({"--trusted-proxy", "127.0.0.1"});
    auto loginFrom = [&](const std::string& address, const std::string& name,
                         const std::string& password) {
        httplib::Client client("127.0.0.1", server->port());
        client.set_read_timeout(60, 0);
        auto reply = client.Post(
            "/BrindleSolitaire/php/loginUser.php", {{"X-Forwarded-For", "192.0.2.9, " + address}},
            protocol::encodeForm(loginFields(name, password)), "application/x-www-form-urlencoded");
        return reply ? reply->body : std::string("no answer");
    };
    // Guessing from one address until its next turn is beyond the two seconds a login may wait.
    std::string answer;
    for (int i = 0; i < 10 && answer != "e6"; ++i)
        answer = loginFrom("10.0.0.1", "ghost" + std::to_string(i), "guess");
    EXPECT_EQ(answer, "e6");
    EXPECT_EQ(loginFrom("10.0.0.1", "p1001", "pw"), "e6");
    json match = json::parse(loginFrom("10.0.0.2", "p1001", "pw"), nullptr, false);
    ASSERT_TRUE(match.is_array() && match.size() == 1) << match;
    EXPECT_EQ(match[0][1], "1001");
}

TEST_F(HostileSessions, ALoginBurstIsBoundedAndHealthIsStillAnswered) {
    // The burst stands for many players, who here all share one address.
    startServer({"--connections-per-address", "1000"});
    constexpr int LOGINS = 150;
    std::atomic<bool> bursting{true};
    auto health = std::async(std::launch::async, [&] {
        std::vector<int> statuses;
        do {
            statuses.push_back(server->get("/healthz").status);
            std::this_thread::sleep_for(milliseconds(20));
        } while (bursting);
        return statuses;
    });
    std::vector<std::future<Reply>> burst;
    for (int i = 0; i < LOGINS; ++i)
        burst.push_back(std::async(std::launch::async, [&] {
            return server->postRaw("/BrindleSolitaire/php/loginUser.php",
                                   protocol::encodeForm(loginFields("p1001", "pw")));
        }));
    std::vector<std::string> tokens;
    for (auto& reply : burst) {
        Reply answer = reply.get();
        if (answer.status == 503) {
            EXPECT_EQ(answer.body, "e6") << "a login that cannot start in time";
            continue;
        }
        EXPECT_EQ(answer.status, 200) << answer.body;
        tokens.push_back(answer.sessionToken);
    }
    bursting = false;
    for (int status : health.get())
        EXPECT_EQ(status, 200);
    ASSERT_FALSE(tokens.empty());
    long live = std::count_if(tokens.begin(), tokens.end(), [&](auto& t) { return acts(t); });
    EXPECT_EQ(live, std::min<long>(10, static_cast<long>(tokens.size())));
}

TEST_F(HostileSessions, AnUploadAddsNoMoreThanTheTimeSinceTheLastCouldEarn) {
    // A new account may add one game's points at once; each upload spends the minutes its points
    // stand for, so a second full game at once is refused, and a refusal spends nothing.
    struct Upload {
        const char* points;
        const char* answer;
        long long total; // the player's score afterwards
    };
    const std::vector<Upload> uploads = {
        {"1000000000", "e5", 0}, {"2000", "e5", 0},    {"700", "", 700},
        {"500", "", 1200},       {"1378", "e5", 1200}, {"100", "", 1300},
    };
    auto total = [&] {
        json rows = board(*server, "1002", 2, 2, 1);
        for (const auto& row : rows)
            if (row.at(3) == "1002") return row.at(2).get<long long>();
        return -1LL;
    };
    for (const Upload& upload : uploads) {
        Reply reply = server->post("leaderboardSelect.php", uploadFields("1002", upload.points));
        if (*upload.answer)
            EXPECT_EQ(reply.body, upload.answer) << upload.points;
        else
            EXPECT_TRUE(nlohmann::json::parse(reply.body, nullptr, false).is_array())
                << upload.points << ": " << reply.body;
        EXPECT_EQ(total(), upload.total) << "after " << upload.points;
    }
}

// ---- the store's health (SQLite: its file is what the tests take away)

TEST_F(HostileSessions, AVanishedOrReplacedDatabaseFileIsNoticedAndWritesAreRefused) {
    std::string file = sqliteFile();
    if (file.empty()) GTEST_SKIP() << "the store is not a SQLite file here";
    EXPECT_EQ(server->get("/healthz").status, 200);
    std::string copy = server->folder() + "/copy.db";
    std::filesystem::copy_file(file, copy);
    for (const char* change : {"deleted", "replaced"}) {
        std::string what = change;
        if (what == "deleted") {
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::remove(file + suffix);
        } else {
            std::filesystem::rename(copy, file);
        }
        Reply write = server->post("updatePlayerCountry.php", countryFields("1001", "33"));
        EXPECT_EQ(write.status, 503) << change;
        EXPECT_EQ(write.body, "e6") << change;
        Reply health = server->get("/healthz");
        EXPECT_EQ(health.status, 503) << change;
    }
    EXPECT_NE(server->log().find("was deleted or replaced"), std::string::npos);
}

// The server's files may grow no further (as on a full disk): writes are refused and /healthz
// says so, until they may grow again.
TEST_F(HostileSessions, HealthFollowsWhetherTheStoreCanWrite) {
    std::string file = sqliteFile();
    if (file.empty()) GTEST_SKIP() << "the store is not a SQLite file here";
    const std::string before = state();
    struct stat log {};
    ASSERT_EQ(::stat((file + "-wal").c_str(), &log), 0);
    rlimit old{};
    ASSERT_EQ(prlimit(server->pid(), RLIMIT_FSIZE, nullptr, &old), 0);
    rlimit full{static_cast<rlim_t>(log.st_size), old.rlim_max};
    ASSERT_EQ(prlimit(server->pid(), RLIMIT_FSIZE, &full, nullptr), 0);

    Reply write = server->post("updatePlayerCountry.php", countryFields("1001", "33"));
    EXPECT_EQ(write.status, 503);
    EXPECT_EQ(write.body, "e6");
    EXPECT_EQ(server->get("/healthz").status, 503);
    EXPECT_EQ(state(), before);

    ASSERT_EQ(prlimit(server->pid(), RLIMIT_FSIZE, &old, nullptr), 0);
    EXPECT_EQ(server->get("/healthz").status, 200);
    EXPECT_EQ(server->post("updatePlayerCountry.php", countryFields("1001", "33")).body, "OK");
}

TEST_F(HostileSessions, AServerWhoseDatabaseCannotBeWrittenDoesNotStart) {
    std::string file = sqliteFile();
    if (file.empty()) GTEST_SKIP() << "the store is not a SQLite file here";
    // Stopped hard, the server leaves its log behind; the next one may not make it any longer.
    kill(server->pid(), SIGKILL);
    server->stop();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit full{static_cast<rlim_t>(std::filesystem::file_size(file + "-wal")), old.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0); // inherited by the next server
    std::string error;
    try {
        server->restart();
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_NE(error.find("exited at start"), std::string::npos) << error;
    EXPECT_NE(error.find("cannot write to " + file), std::string::npos) << error;
}

} // namespace
} // namespace servertest
