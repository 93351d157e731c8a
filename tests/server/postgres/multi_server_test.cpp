// Several servers on one PostgreSQL database: matching, results, coins and the disconnection
// sweep hold across processes, and neither a killed server nor a restarted database loses an
// accepted result.

#include "cluster.h"
#include "players.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace servertest {
namespace {

using nlohmann::json;

// Row positions of the game list, counted from 1 as the lobby reads them.
enum Pos {
    COL_GAME_ID = 1,
    COL_STATUS = 3,
    COL_ELO = 7,
    COL_MY_SCORE,
    COL_OPP_SCORE = 11,
    COL_OPP_ID = 18
};

const json& at(const json& row, Pos pos) {
    return row.at(pos - 1);
}

// A score every game can reach: the points of k cards home.
int pointsOf(int k) {
    return k * (k + 1) / 2;
}

class MultiServerTest : public ::testing::Test {
  protected:
    FakeGraph graph;
    PostgresCluster cluster;
    std::unique_ptr<ServerProcess> first = cluster.server({"--facebook-graph-url", graph.url()});
    std::unique_ptr<ServerProcess> second = cluster.server({"--facebook-graph-url", graph.url()});

    const ServerProcess& serverFor(size_t i) const { return i % 2 ? *second : *first; }
    void restartDatabaseUnderLoad(bool immediate);

    std::vector<std::string> makePlayers(int count, int firstId) {
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(std::to_string(firstId + i));
            EXPECT_EQ(makeFacebookPlayer(serverFor(i), ids.back(), "n" + ids.back()), "OK");
        }
        return ids;
    }

    // Pairs up the players into joined games, one after another (the joiner takes the only
    // waiting game). Answers the game ids.
    std::vector<long long> pairUp(const std::vector<std::string>& ids, int rounds) {
        std::vector<long long> games;
        for (int round = 0; round < rounds; ++round)
            for (size_t i = 0; i + 1 < ids.size(); i += 2) {
                json hosted = start(*first, ids[i], shuffledDeck(round));
                json joined = start(*second, ids[i + 1], shuffledDeck(round + 1));
                EXPECT_EQ(hosted[0], 1);
                EXPECT_EQ(joined[0], 0);
                EXPECT_EQ(hosted[1], joined[1]);
                games.push_back(hosted[1].get<long long>());
            }
        return games;
    }
};

TEST_F(MultiServerTest, TwoHundredStartersOnTwoServersMakeOneJoinerPerGame) {
    constexpr int PLAYERS = 200;
    auto ids = makePlayers(PLAYERS, 5000);
    // Every fourth player will not play the next one.
    auto notAgainst = [&](int i) { return i % 4 == 0 ? ids[i + 1] : std::string(); };

    std::vector<json> answers(PLAYERS);
    std::vector<std::thread> starters;
    for (int i = 0; i < PLAYERS; ++i)
        starters.emplace_back(
            [&, i] { answers[i] = start(serverFor(i), ids[i], shuffledDeck(i), notAgainst(i)); });
    for (auto& starter : starters)
        starter.join();

    std::map<long long, std::vector<int>> hosts, joiners;
    for (int i = 0; i < PLAYERS; ++i) {
        ASSERT_TRUE(answers[i].is_array() && answers[i].size() >= 2) << answers[i];
        (answers[i][0] == 1 ? hosts : joiners)[answers[i][1].get<long long>()].push_back(i);
    }
    ASSERT_GE(joiners.size(), 1u);
    for (const auto& [game, joined] : joiners) {
        ASSERT_EQ(joined.size(), 1u) << "game " << game << " has several joiners";
        ASSERT_EQ(hosts[game].size(), 1u) << "game " << game;
        int host = hosts[game][0], joiner = joined[0];
        EXPECT_NE(host, joiner) << "a player was matched with himself";
        EXPECT_NE(notAgainst(joiner), ids[host]) << "a player joined the game of his oppNot";
    }

    // Every joined game gets both results, each sent twice at once with different scores, to
    // both servers: the first stands, the game is decided once.
    std::vector<std::thread> reporters;
    for (const auto& [game, joined] : joiners)
        for (int player : {hosts[game][0], joined[0]})
            for (int k : {10, 20})
                reporters.emplace_back([&, game, player, k] {
                    EXPECT_EQ(
                        report(serverFor(k / 10), game, ids[player], pointsOf(k + player % 7), 0),
                        "OK");
                });
    for (auto& reporter : reporters)
        reporter.join();

    int ratingSum = 0;
    for (const auto& [game, joined] : joiners) {
        int host = hosts[game][0], joiner = joined[0];
        json hostRow = games(*first, ids[host])[0], joinerRow = games(*second, ids[joiner])[0];
        EXPECT_EQ(at(hostRow, COL_STATUS), 9) << "game " << game;
        EXPECT_EQ(at(hostRow, COL_MY_SCORE), at(joinerRow, COL_OPP_SCORE));
        EXPECT_EQ(at(joinerRow, COL_MY_SCORE), at(hostRow, COL_OPP_SCORE));
        for (int player : {host, joiner}) {
            json row = games(*first, ids[player])[0];
            json record = rating(*second, ids[player])[0];
            int joinerChange = at(row, COL_ELO).get<int>();
            EXPECT_EQ(record[0], 1500 + (player == joiner ? joinerChange : -joinerChange))
                << "rated once";
            EXPECT_EQ(record[1].get<int>() + record[2].get<int>() + record[3].get<int>(), 1);
            ratingSum += record[0].get<int>() - 1500;
        }
    }
    EXPECT_EQ(ratingSum, 0);
}

// Sends one result per entry until it is answered "OK", to the first server that is up;
// remembers what was accepted.
struct Reporting {
    struct Entry {
        long long game;
        std::string player;
        int score;
    };
    std::vector<Entry> entries;
    std::atomic<int> accepted{0};
    std::atomic<int> unanswered{0}; // the server took the request but gave no answer

    void send(const std::vector<const ServerProcess*>& servers, size_t from, size_t step) {
        for (size_t i = from; i < entries.size(); i += step) {
            for (int attempt = 0; attempt < 600; ++attempt) {
                const ServerProcess& server = *servers[(i + attempt) % servers.size()];
                Reply reply =
                    server.post("gameScoreUpdate.php", {{"id", std::to_string(entries[i].game)},
                                                        {"score", std::to_string(entries[i].score)},
                                                        {"hands", "0"},
                                                        {"playerID", entries[i].player}});
                if (reply.body == "OK") {
                    ++accepted;
                    break;
                }
                if (reply.status == 0 &&
                    reply.body != httplib::to_string(httplib::Error::Connection))
                    ++unanswered;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }

    // Sends every entry, from `threads` threads at once; join them to wait for the end.
    std::vector<std::thread> sendFrom(std::vector<const ServerProcess*> servers, size_t threads) {
        std::vector<std::thread> senders;
        for (size_t t = 0; t < threads; ++t)
            senders.emplace_back([this, servers, t, threads] { send(servers, t, threads); });
        return senders;
    }

    void waitFor(int count) const {
        while (accepted < count)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

void addResults(Reporting& reporting, const std::vector<std::string>& ids,
                const std::vector<long long>& games) {
    for (size_t g = 0; g < games.size(); ++g) {
        size_t pair = (g % (ids.size() / 2)) * 2;
        reporting.entries.push_back({games[g], ids[pair], pointsOf(1 + g % 50)});
        reporting.entries.push_back({games[g], ids[pair + 1], pointsOf(2 + g % 50)});
    }
}

// Every result is in its player's list, and every game is decided.
void expectAllStored(const ServerProcess& server, const Reporting& reporting) {
    std::map<std::string, std::map<long long, json>> lists;
    for (const auto& entry : reporting.entries)
        if (!lists.count(entry.player))
            for (const json& row : games(server, entry.player))
                lists[entry.player][at(row, COL_GAME_ID).get<long long>()] = row;
    for (const auto& entry : reporting.entries) {
        const json& row = lists[entry.player][entry.game];
        ASSERT_FALSE(row.is_null()) << "game " << entry.game << " is missing";
        EXPECT_EQ(at(row, COL_MY_SCORE), entry.score) << "game " << entry.game;
        EXPECT_EQ(at(row, COL_STATUS), 9) << "game " << entry.game;
    }
}

TEST_F(MultiServerTest, KillingOneServerMidLoadLosesNoAcceptedResult) {
    auto ids = makePlayers(20, 6000);
    auto games = pairUp(ids, 10);
    Reporting reporting;
    addResults(reporting, ids, games);

    auto reporters = reporting.sendFrom({first.get(), second.get()}, 8);
    reporting.waitFor(static_cast<int>(reporting.entries.size() / 3));
    kill(first->pid(), SIGKILL);
    for (auto& reporter : reporters)
        reporter.join();

    EXPECT_EQ(reporting.accepted, static_cast<int>(reporting.entries.size()));
    expectAllStored(*second, reporting);
}

// Stops the database under load (at once, as a crash would, when `immediate`) and starts it
// again: the servers serve again by themselves, and every result answered "OK" is there.
void MultiServerTest::restartDatabaseUnderLoad(bool immediate) {
    auto ids = makePlayers(20, 7000);
    auto games = pairUp(ids, 10);
    Reporting reporting;
    addResults(reporting, ids, games);

    auto reporters = reporting.sendFrom({first.get(), second.get()}, 8);
    reporting.waitFor(static_cast<int>(reporting.entries.size() / 3));
    ASSERT_TRUE(immediate ? cluster.crash() : cluster.stop());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // While the database is away, every request is answered with a refusal.
    EXPECT_EQ(first->post("ELO.php", {{"id", ids[0]}}).body, "e6");
    ASSERT_TRUE(cluster.resume());
    for (auto& reporter : reporters)
        reporter.join();

    EXPECT_EQ(reporting.unanswered, 0) << "a request went unanswered";
    EXPECT_EQ(reporting.accepted, static_cast<int>(reporting.entries.size()));
    // A pooled connection that outlived the restart is refused on its first use and thrown away
    // with every idle one; clients resend, and so does this reader before it compares the stores.
    for (const ServerProcess* server : {first.get(), second.get()})
        for (int attempt = 0; attempt < 10 && !servertest::games(*server, ids[0]).is_array();
             ++attempt) {
        }
    expectAllStored(*first, reporting);
    expectAllStored(*second, reporting);
    EXPECT_EQ(first->get("/healthz").status, 200);
    EXPECT_EQ(second->get("/healthz").status, 200);
}

TEST_F(MultiServerTest, ServersRecoverByThemselvesWhenTheDatabaseRestarts) {
    restartDatabaseUnderLoad(false);
}

TEST_F(MultiServerTest, AnImmediateShutdownUnderLoadLosesNoAcceptedResult) {
    restartDatabaseUnderLoad(true);
}

TEST_F(MultiServerTest, ADatabaseSetToCommitBeforeTheFlushIsOverruled) {
    ASSERT_TRUE(cluster.sql("ALTER DATABASE brindle SET synchronous_commit = off"));
    first->restart();
    second->restart();
    restartDatabaseUnderLoad(true);
}

TEST_F(MultiServerTest, PromoCoinsAreHandedOverOnceAcrossServers) {
    auto ids = makePlayers(1, 8000);
    ASSERT_EQ(first->runSubcommand("grant-coins", {"--player", ids[0], "--coins", "75"}), 0);
    std::vector<std::string> answers(16);
    std::vector<std::thread> collectors;
    for (size_t i = 0; i < answers.size(); ++i)
        collectors.emplace_back([&, i] {
            answers[i] = serverFor(i).post("coinsUpdate.php", {{"playerID", ids[0]}}).body;
        });
    for (auto& collector : collectors)
        collector.join();
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "OK"), 1);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "e4"), 15);
}

// A player's uploads and country changes racing on two servers: each upload is checked against
// the allowance as the player stands when it is stored, and the boards count him once, where he is.
TEST_F(MultiServerTest, RacingUploadsAndCountriesOfOnePlayerKeepHisAllowanceAndHisPlace) {
    auto ids = makePlayers(2, 9500);
    const std::string& racer = ids[0];
    const std::string& rival = ids[1];
    auto setCountry = [&](const ServerProcess& server, const std::string& id, int country) {
        return server
            .post("updatePlayerCountry.php", {{"id", id},
                                              {"player1", "n" + id},
                                              {"country", std::to_string(country)},
                                              {"fbID", id}})
            .body;
    };
    ASSERT_EQ(setCountry(*first, rival, 44), "OK");
    ASSERT_TRUE(board(*first, rival, 1, 2, 1, "800").is_array());
    // A new account may upload a won game's points and the minutes since: two uploads of 500.
    std::vector<std::string> uploads(16), countries(8);
    std::vector<std::thread> racing;
    for (size_t i = 0; i < uploads.size(); ++i)
        racing.emplace_back([&, i] {
            uploads[i] = serverFor(i)
                             .post("leaderboardSelect.php", {{"player", racer},
                                                             {"type", "1"},
                                                             {"leaderboardID", "2"},
                                                             {"score", "500"},
                                                             {"playerName", "n" + racer},
                                                             {"world", "1"}})
                             .body;
        });
    for (size_t i = 0; i < countries.size(); ++i)
        racing.emplace_back(
            [&, i] { countries[i] = setCountry(serverFor(i), racer, i % 2 ? 44 : 45); });
    for (auto& thread : racing)
        thread.join();
    EXPECT_EQ(std::count(uploads.begin(), uploads.end(), "e5"), 14);
    EXPECT_EQ(std::count(countries.begin(), countries.end(), "OK"), 8);

    int country = rating(*second, racer)[0][5].get<int>();
    json world = board(*second, racer, 2, 2, 1);
    ASSERT_EQ(world.size(), 2u);
    EXPECT_EQ(world[0][1], "n" + racer);
    EXPECT_EQ(world[0][2], 1000);
    EXPECT_EQ(world[0][5], country);
    EXPECT_EQ(world[1][0], 2) << "the rival is second in the world";
    // In the rival's country the racer is counted only when it is his.
    json home = board(*second, rival, 2, 2, 0);
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(home.back()[0], country == 44 ? 2 : 1);
    EXPECT_EQ(home.size(), country == 44 ? 2u : 1u);
}

// Each server keeps the pages and game lists it read while what they read stays unchanged: a write
// answered by one server is in every read of the other that follows, even of a page it had read.
TEST_F(MultiServerTest, AWriteAnsweredOnOneServerIsInTheNextReadsOfTheOther) {
    auto ids = makePlayers(2, 9000);
    auto state = [&](const ServerProcess& server) {
        std::string seen = observableState(server, ids);
        for (int boardId : {1, 2})
            for (int world : {0, 1}) {
                seen += board(server, ids[0], 1, boardId, world).dump() + "\n";
                seen += board(server, ids[1], 2, boardId, world).dump() + "\n";
            }
        return seen;
    };
    long long game = 0;
    auto setCountry = [&](const std::string& id, const std::string& country) {
        EXPECT_EQ(
            first
                ->post("updatePlayerCountry.php",
                       {{"id", id}, {"player1", "n" + id}, {"country", country}, {"fbID", id}})
                .body,
            "OK");
    };
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"an upload", [&] { EXPECT_TRUE(board(*first, ids[0], 1, 2, 1, "40").is_array()); }},
        {"a hosted game",
         [&] {
             json hosted = start(*first, ids[0], shuffledDeck(1));
             ASSERT_EQ(hosted[0], 1);
             game = hosted[1].get<long long>();
         }},
        {"a joined game", [&] { EXPECT_EQ(start(*first, ids[1], shuffledDeck(2))[1], game); }},
        {"the host's result",
         [&] { EXPECT_EQ(report(*first, game, ids[0], pointsOf(9), 0), "OK"); }},
        {"the deciding result",
         [&] { EXPECT_EQ(report(*first, game, ids[1], pointsOf(4), 0), "OK"); }},
        {"a country", [&] { setCountry(ids[1], "44"); }},
        {"a new account", [&] { EXPECT_EQ(makeFacebookPlayer(*first, "9100", "n9100"), "OK"); }},
        {"a second upload", [&] { EXPECT_TRUE(board(*first, ids[1], 2, 2, 0, "500").is_array()); }},
    };
    for (const auto& [name, write] : writes) {
        std::string before = state(*second);
        ASSERT_EQ(state(*second), before) << "reads alone change nothing";
        write();
        std::string after = state(*second);
        EXPECT_NE(after, before) << name << " is not in the other server's reads";
        EXPECT_EQ(after, state(*first)) << name;
        auto fresh = cluster.server({"--facebook-graph-url", graph.url()});
        EXPECT_EQ(after, state(*fresh)) << name << ": a server that kept nothing reads otherwise";
    }
}

TEST(MultiServerSweep, EveryServerSweepsAndEachGameIsClosedOnce) {
    FakeGraph graph;
    PostgresCluster cluster;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < 3; ++i)
        servers.push_back(
            cluster.server({"--facebook-graph-url", graph.url(), "--result-deadline", "1"}));
    std::vector<std::string> ids;
    for (int i = 0; i < 24; ++i) {
        ids.push_back(std::to_string(9000 + i));
        ASSERT_EQ(makeFacebookPlayer(*servers[0], ids.back(), "n" + ids.back()), "OK");
    }
    for (size_t i = 0; i < ids.size(); i += 2) {
        long long game = start(*servers[1], ids[i], shuffledDeck(1))[1];
        ASSERT_EQ(start(*servers[2], ids[i + 1], shuffledDeck(2))[1], game);
    }
    auto allClosed = [&] {
        for (const auto& id : ids)
            if (at(games(*servers[0], id)[0], COL_STATUS) == 0) return false;
        return true;
    };
    for (int wait = 0; wait < 300 && !allClosed(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(allClosed());
    for (const auto& id : ids) {
        EXPECT_EQ(at(games(*servers[1], id)[0], COL_STATUS), 3);
        EXPECT_EQ(rating(*servers[2], id)[0][0], 1480) << "penalised once, player " << id;
    }
}

TEST(MultiServerStart, ServersStartingAtOnceMigrateTheDatabaseOnce) {
    PostgresCluster cluster;
    std::vector<std::unique_ptr<ServerProcess>> servers(4);
    std::vector<std::thread> starting;
    std::mutex failures;
    std::string failure;
    for (auto& server : servers)
        starting.emplace_back([&] {
            try {
                server = cluster.server();
            } catch (const std::exception& error) {
                std::lock_guard lock(failures);
                failure += error.what();
            }
        });
    for (auto& thread : starting)
        thread.join();
    ASSERT_EQ(failure, "");
    ASSERT_EQ(makeGamePlayer(*servers[0], "4001", "Eve", "secret"), "OK");
    for (const auto& server : servers)
        EXPECT_EQ(rating(*server, "4001")[0][0], 1500);
}

} // namespace
} // namespace servertest
