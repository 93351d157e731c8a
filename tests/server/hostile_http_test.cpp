// The HTTP face against hostile clients: slow clients, oversized and smuggled bodies, malformed
// framing, other body types and paths out of the picture folder are each refused or bounded,
// change nothing stored, and leave /healthz answered and the process small.

#include "players.h"
#include "raw_connection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace servertest {
namespace {

using namespace std::chrono_literals;

const std::string FORM_TYPE = "Content-Type: application/x-www-form-urlencoded\r\n";

// A field of /proc/PID/status, as its first number (kB for memory).
long procStatus(int pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

int statusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
}

// /healthz on a connection of its own from 127.0.0.1, answered within a generous wait.
bool healthAnswered(int port) {
    RawConnection probe(port);
    probe.send("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    std::string answer = probe.readThrough("\r\n\r\nOK", 5s);
    return statusOf(answer) == 200;
}

std::string post(const std::string& endpoint, const std::string& body,
                 const std::string& extraHeaders = FORM_TYPE) {
    return "POST /BrindleSolitaire/php/" + endpoint + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string chunk(const std::string& data) {
    std::ostringstream out;
    out << std::hex << data.size() << "\r\n" << data << "\r\n";
    return out.str();
}

int promoCoinsOf(const ServerProcess& server, const std::string& player) {
    auto rating = server.postJson("ELO.php", {{"id", player}});
    return rating.is_array() && !rating.empty() ? rating[0][6].get<int>() : -1;
}

TEST(HostileHttp, RefusesBrokenFramingAndOtherBodiesAndChangesNothing) {
    ServerProcess server;
    ASSERT_EQ(makeGamePlayer(server, "1001", "Ann", "pw"), "OK");
    ASSERT_EQ(server.runSubcommand("grant-coins", {"--player", "1001", "--coins", "50"}), 0);
    const std::string collect =
        post("coinsUpdate.php", "playerID=1001",
             FORM_TYPE + "Authorization: Bearer " + sessionOf("1001") + "\r\n");
    const std::string head = "Host: 127.0.0.1\r\n";

    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"a GET whose body would run as the next request",
         "GET /healthz HTTP/1.1\r\n" + head + "Expect: 100-continue\r\nContent-Length: " +
             std::to_string(collect.size()) + "\r\n\r\n" + collect,
         400},
        {"two lengths",
         "POST /BrindleSolitaire/php/ELO.php HTTP/1.1\r\n" + head + FORM_TYPE +
             "Content-Length: 4\r\nContent-Length: 40\r\n\r\nid=1" + collect,
         400},
        {"a malformed length",
         "POST /BrindleSolitaire/php/ELO.php HTTP/1.1\r\n" + head + FORM_TYPE +
             "Content-Length: 5abc\r\n\r\nid=1&" + collect,
         400},
        {"a length with chunked",
         "POST /BrindleSolitaire/php/ELO.php HTTP/1.1\r\n" + head + FORM_TYPE +
             "Content-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk(collect) +
             "0\r\n\r\n",
         400},
        {"a coding other than chunked",
         "POST /BrindleSolitaire/php/ELO.php HTTP/1.1\r\n" + head + FORM_TYPE +
             "Transfer-Encoding: gzip, chunked\r\n\r\n" + chunk("id=1") + "0\r\n\r\n" + collect,
         400},
        {"a control byte in a header",
         "POST /BrindleSolitaire/php/ELO.php HTTP/1.1\r\n" + head + FORM_TYPE +
             "X-Note: a\x01z\r\nContent-Length: 4\r\n\r\nid=1" + collect,
         400},
        {"a multipart body",
         post("coinsUpdate.php",
              "--b\r\nContent-Disposition: form-data; name=\"playerID\"\r\n\r\n1001\r\n--b--\r\n",
              "Content-Type: multipart/form-data; boundary=b\r\nAuthorization: Bearer " +
                  sessionOf("1001") + "\r\n"),
         400},
        {"a declared length over the limit, with Expect",
         "POST /BrindleSolitaire/php/coinsUpdate.php HTTP/1.1\r\n" + head + FORM_TYPE +
             "Expect: 100-continue\r\nContent-Length: 65537\r\n\r\n",
         413},
        {"a chunked body over the limit",
         "POST /BrindleSolitaire/php/coinsUpdate.php HTTP/1.1\r\n" + head + FORM_TYPE +
             "Authorization: Bearer " + sessionOf("1001") +
             "\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk("playerID=1001&pad=") +
             chunk(std::string(40000, 'a')) + chunk(std::string(40000, 'a')) + "0\r\n\r\n",
         413},
    };
    for (const Case& c : cases) {
        RawConnection connection(server.port());
        ASSERT_TRUE(connection.send(c.request)) << c.what;
        std::string answer = connection.readAll();
        EXPECT_EQ(statusOf(answer), c.status) << c.what << "\n" << answer;
        EXPECT_TRUE(connection.closedByServer()) << c.what;
        EXPECT_EQ(answer.find("100 Continue"), std::string::npos) << c.what;
        EXPECT_EQ(answer.find("EXCEPTION"), std::string::npos) << c.what;
        EXPECT_EQ(answer.find("HTTP/1.1 200"), std::string::npos) << c.what << "\n" << answer;
    }
    // Our own refusals carry the refusal code and nothing else.
    RawConnection multipart(server.port());
    multipart.send(cases[6].request);
    std::string answer = multipart.readAll();
    EXPECT_EQ(answer.substr(answer.size() - 4), "\r\ne1") << answer;

    EXPECT_EQ(promoCoinsOf(server, "1001"), 50);
    EXPECT_EQ(server.log().find("coinsUpdate.php 200"), std::string::npos);
    // A body is read, and Expect answered, only for a request that will be read.
    RawConnection honest(server.port());
    honest.send("POST /BrindleSolitaire/php/coinsUpdate.php HTTP/1.1\r\n" + head + FORM_TYPE +
                "Authorization: Bearer " + sessionOf("1001") +
                "\r\nExpect: 100-continue\r\nContent-Length: 13\r\n\r\n");
    EXPECT_EQ(statusOf(honest.readThrough("\r\n\r\n", 5s)), 100);
    honest.send("playerID=1001");
    EXPECT_EQ(statusOf(honest.readThrough("\r\n\r\nOK", 5s)), 200);
    EXPECT_EQ(promoCoinsOf(server, "1001"), 0);
}

TEST(HostileHttp, AHugeChunkedBodyIsRefusedWithoutBeingKept) {
    ServerProcess server;
    RawConnection connection(server.port());
    connection.send("POST /BrindleSolitaire/php/ELO.php HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                    FORM_TYPE + "Transfer-Encoding: chunked\r\n\r\n");
    const std::string piece = chunk(std::string(1 << 20, 'a'));
    bool sent = true;
    for (int mib = 0; mib < 256 && sent; ++mib)
        sent = connection.send(piece);
    connection.send("0\r\n\r\n");
    std::string answer = connection.readAll();
    EXPECT_EQ(statusOf(answer), 413) << answer;
    EXPECT_TRUE(connection.closedByServer());
    EXPECT_LT(procStatus(server.pid(), "VmHWM"), 300 * 1024);
    EXPECT_TRUE(healthAnswered(server.port()));
}

TEST(HostileHttp, SlowClientsAreBoundedAndHealthStaysAnswered) {
    // One client drips a byte at a time on far more connections than it may hold.
    ServerProcess server(
        {"--threads", "4", "--request-deadline", "2", "--connections-per-address", "32"});
    long threadsBefore = procStatus(server.pid(), "Threads");
    std::vector<std::unique_ptr<RawConnection>> drips;
    for (int i = 0; i < 600; ++i)
        drips.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.2"));
    auto held = [&] {
        size_t open = 0;
        for (auto& drip : drips)
            open += !drip->closed();
        return open;
    };
    int probes = 0, answered = 0;
    size_t heldMost = 0;
    long threadsMost = 0;
    for (int round = 0; round < 10; ++round) { // 5 s: past the deadline
        for (auto& drip : drips)
            if (!drip->closedByServer()) drip->send(round == 0 ? "P" : "O");
        std::this_thread::sleep_for(500ms);
        if (round >= 1) heldMost = std::max(heldMost, held());
        threadsMost = std::max(threadsMost, procStatus(server.pid(), "Threads"));
        ++probes;
        answered += healthAnswered(server.port());
    }
    EXPECT_EQ(answered, probes);
    EXPECT_LE(heldMost, 32u);
    EXPECT_EQ(held(), 0u); // each was cut at the deadline
    EXPECT_EQ(threadsMost, threadsBefore);
    EXPECT_LT(procStatus(server.pid(), "VmHWM"), 300 * 1024);
    EXPECT_NE(server.log().find("overran the deadline, the first from 127.0.0.2"),
              std::string::npos);
}

TEST(HostileHttp, IdleConnectionsAreClosedSoonerNearTheCeiling) {
    ServerProcess server({"--max-connections", "16", "--connections-per-address", "100",
                          "--request-deadline", "60"});
    // Twelve connections that have sent nothing yet keep the server near its ceiling throughout.
    std::vector<std::unique_ptr<RawConnection>> crowd;
    for (int i = 0; i < 12; ++i)
        crowd.push_back(std::make_unique<RawConnection>(server.port()));
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 3; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server.port()));
        idle.back()->send("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        ASSERT_EQ(statusOf(idle.back()->readThrough("\r\n\r\nOK", 5s)), 200);
    }
    // Far from the ceiling they would stay for the idle limit (30 s); here they go within a few.
    for (auto& connection : idle) {
        connection->readAll(15s);
        EXPECT_TRUE(connection->closedByServer());
    }
    for (auto& connection : crowd)
        EXPECT_FALSE(connection->closed()) << "a request still arriving has its deadline";
}

TEST(HostileHttp, EveryWayAConnectionEndsGivesItsSlotBack) {
    // A connection that ended but kept its slot would, once the few slots are gone, leave every
    // new client waiting unaccepted: each way of ending takes all the slots at once, in turn.
    constexpr int SLOTS = 16;
    ServerProcess server({"--max-connections", std::to_string(SLOTS), "--request-deadline", "1"});
    const std::string elo =
        "POST /BrindleSolitaire/php/ELO.php HTTP/1.1\r\nHost: 127.0.0.1\r\n" + FORM_TYPE;
    const std::string health = "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        bool clientEnds; // the client shuts its side once the bytes are written
    };
    const Case cases[] = {
        {"a refusal with requests pipelined behind it",
         "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 3\r\n\r\nabc" + health +
             health,
         false},
        {"an answer decided on the head, a request behind it, then the client's end",
         "GET /nowhere HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + health, true},
        {"the library's own refusal (a broken Host line) of a chunked body, a request behind it",
         "POST /\xc0\xc0/form HTTP/1.1\r\nHos\rt: r\r\nTransfer-Encoding: chunked\r\n\r\n" +
             chunk("id=1") + "0\r\n\r\n" + health,
         true},
        {"a whole request and the client's end before its answer", post("ELO.php", "id=1"), true},
        {"a chunked body the client ends halfway",
         elo + "Transfer-Encoding: chunked\r\n\r\n4\r\nid", true},
        {"a malformed chunk", elo + "Transfer-Encoding: chunked\r\n\r\nzz\r\nid=1\r\n", false},
        {"a chunked body over the limit",
         elo + "Transfer-Encoding: chunked\r\n\r\n" + chunk(std::string(70000, 'a')) + "0\r\n\r\n",
         false},
        {"a head that never ends, cut at the deadline", elo + "Content-Length: 4\r\n", false},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<RawConnection>> taken;
        for (int i = 0; i < SLOTS; ++i) {
            taken.push_back(std::make_unique<RawConnection>(server.port()));
            taken.back()->send(c.bytes);
            if (c.clientEnds) taken.back()->endSending();
        }
        for (auto& connection : taken) {
            connection->readAll(5s);
            ASSERT_TRUE(connection->closedByServer()) << c.what;
        }
    }
    // Every slot is free again: as many clients as there are slots, at once, are all answered.
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < SLOTS; ++i) {
        clients.push_back(std::make_unique<RawConnection>(server.port()));
        clients.back()->send(health);
    }
    for (auto& client : clients)
        EXPECT_EQ(statusOf(client->readThrough("\r\n\r\nOK", 5s)), 200);
}

TEST(HostileHttp, BehindATrustedBalancerRequestsAreCountedPerClientAddress) {
    ServerProcess server({"--trusted-proxy", "127.0.0.1", "--connections-per-address", "2"});
    auto from = [](const std::string& client) {
        return "POST /BrindleSolitaire/php/ELO.php HTTP/1.1\r\nHost: 127.0.0.1\r\n" + FORM_TYPE +
               "X-Forwarded-For: 10.9.9.9, " + client + "\r\nContent-Length: 4\r\n\r\nid";
    };
    RawConnection first(server.port()), second(server.port()), third(server.port()),
        other(server.port());
    first.send(from("198.51.100.7"));
    second.send(from("198.51.100.7"));
    std::this_thread::sleep_for(200ms); // both are in flight, their bodies not yet complete
    third.send(from("198.51.100.7"));
    std::string refused = third.readThrough("\r\n\r\ne6", 5s);
    EXPECT_EQ(statusOf(refused), 429) << refused;
    other.send(from("198.51.100.8") + "=1");
    EXPECT_EQ(statusOf(other.readThrough("\r\n\r\n[]", 5s)), 200);
    first.send("=1");
    EXPECT_EQ(statusOf(first.readThrough("\r\n\r\n[]", 5s)), 200);
    second.send("=1");
    EXPECT_EQ(statusOf(second.readThrough("\r\n\r\n[]", 5s)), 200);
}

TEST(HostileHttp, ThePictureFolderServesOnlyRegularFilesInsideIt) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "brindle-pictures-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    fs::path root = pattern;
    fs::create_directories(root / "pictures" / "sub");
    fs::create_directories(root / "outside");
    std::ofstream(root / "pictures" / "a.png") << "PNG";
    std::ofstream(root / "pictures" / "sub" / "b.png") << "PNG2";
    std::ofstream(root / "outside" / "secret.txt") << "SECRET";
    fs::create_symlink("../outside/secret.txt", root / "pictures" / "out.png");
    fs::create_symlink("a.png", root / "pictures" / "in.png");
    fs::create_directory_symlink("../outside", root / "pictures" / "away");
    ServerProcess server({"--promo-pictures", (root / "pictures").string()});

    struct Case {
        const char* target;
        int status;
    };
    const Case cases[] = {
        {"a.png", 200},
        {"sub/b.png", 200},
        {"a.png%00.txt", 400},
        {"a.png%0a", 400},
        {"out.png", 404},
        {"in.png", 404},
        {"away/secret.txt", 404},
        {"../outside/secret.txt", 404},
        {"%2e%2e/outside/secret.txt", 404},
        {"sub", 404},
        {"", 404},
        {"nothing.png", 404},
    };
    for (const Case& c : cases) {
        RawConnection connection(server.port());
        connection.send(std::string("GET /ourGames/pictures/") + c.target +
                        " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        std::string answer = connection.readAll();
        EXPECT_EQ(statusOf(answer), c.status) << c.target << "\n" << answer;
        EXPECT_EQ(answer.find("SECRET"), std::string::npos) << c.target;
    }
    EXPECT_EQ(server.get("/ourGames/pictures/a.png").body, "PNG");
    fs::remove_all(root);
}

} // namespace
} // namespace servertest
