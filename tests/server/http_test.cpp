// The HTTP face: health, unknown paths and methods, body limit, log lines, clients at once and
// stopping.

#include "players.h"
#include "raw_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace servertest {
namespace {

TEST(Http, AnswersHealthAndRefusesWhatIsNotAnEndpoint) {
    ServerProcess server;
    EXPECT_EQ(server.get("/healthz").status, 200);
    EXPECT_EQ(server.get("/healthz").body, "OK");
    EXPECT_EQ(server.get("/nothing/here.php").status, 404);
    EXPECT_EQ(server.postRaw("/BrindleSolitaire/php/other.php", "id=1").status, 404);
    // The dot must be matched literally. A route taken as a regular expression with a bare dot
    // would accept the X in its place.
    EXPECT_EQ(server.postRaw("/BrindleSolitaire/php/ELOXphp", "id=1").status, 404);
    // A known endpoint asked with the wrong method gives 405, unlike the unknown paths above with
    // their 404.
    EXPECT_EQ(server.get("/BrindleSolitaire/php/ELO.php").status, 405);

    // The name and equals sign add 8 bytes to the 65536, so this body is just over the limit.
    Reply tooLarge = server.postRaw("/BrindleSolitaire/php/createUser.php",
                                    "player1=" + std::string(64 * 1024, 'a'));
    EXPECT_EQ(tooLarge.status, 413);
    EXPECT_EQ(tooLarge.body, "e1");
    // "id=1&pad=" is 9 bytes long, so the body comes to exactly 65536 and is still accepted. The
    // answer is an empty list because this server has no players.
    Reply justFits = server.postRaw("/BrindleSolitaire/php/ELO.php",
                                    "id=1&pad=" + std::string(64 * 1024 - 9, 'a'));
    EXPECT_EQ(justFits.status, 200);
    EXPECT_EQ(justFits.body, "[]");
}

TEST(Http, LogsOneLinePerRequestWithoutSecrets) {
    FakeGraph graph;
    ServerProcess server({"--facebook-graph-url", graph.url()});
    ASSERT_EQ(makeGamePlayer(server, "16712345678901", "Jo", "secret"), "OK");
    ASSERT_EQ(makeFacebookPlayer(server, "555", "Fay"), "OK");
    server.get("/healthz");
    // The server is stopped before its log is read, so that the line of the last request is in it.
    EXPECT_EQ(server.stop(), 0);
    std::string log = server.log();
    // Lines read: time, method, path, status, duration.
    auto isUtcStamp = [](const std::string& time) { // 2026-12-23T00:40:41.104Z
        // A d stands for one digit; each other character, including T and Z, must appear as it is.
        const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
        if (time.size() != shape.size()) return false;
        for (size_t i = 0; i < shape.size(); ++i)
            if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(time[i]))
                                : time[i] != shape[i])
                return false;
        return true;
    };
    std::vector<std::string> paths;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string time, method, path, status, took;
        words >> time >> method >> path >> status >> took;
        // Other lines the server writes, whose second word is not one of these methods, are passed
        // over.
        if (method != "POST" && method != "GET") continue;
        EXPECT_TRUE(isUtcStamp(time)) << line;
        std::tm utc{};
        // Parsing ends at the whole seconds; the fraction and the Z were already checked by shape.
        std::istringstream(time) >> std::get_time(&utc, "%Y-%m-%dT%H:%M:%S");
        EXPECT_LT(std::abs(std::difftime(timegm(&utc), std::time(nullptr))), 120) << line;
        EXPECT_EQ(status.size(), 3u) << line;
        EXPECT_EQ(took.substr(took.size() - 2), "ms") << line;
        paths.push_back(path);
    }
    // A request's line is written once its answer is sent, so the next request's may come first.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/BrindleSolitaire/php/createUser.php",
                                        "/BrindleSolitaire/php/createUser.php", "/healthz"}));
    // The digest and the access token both travelled in request bodies. digestOf gives the same
    // digits for the same password, so it can be computed again here to search for.
    EXPECT_EQ(log.find(digestOf("secret")), std::string::npos);
    EXPECT_EQ(log.find("good-555"), std::string::npos);
}

// The token beginning with "slow-" holds the graph's answer back for a second, which leaves time
// to stop the server while it is still waiting for that answer.
TEST(Http, StopsOnSigtermAfterFinishingRequestsInFlight) {
    FakeGraph graph;
    ServerProcess server({"--facebook-graph-url", graph.url()});
    Reply inFlight;
    std::thread request([&] {
        inFlight = server.post("checkUser.php", {{"id", "777"}, {"fbToken", "slow-777"}});
    });
    // The graph counts a request before it sleeps, so a count above 0 means the server is in the
    // middle of this one. Stopping sooner could come before the request had even arrived.
    while (graph.requests() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(server.stop(), 0);
    // inFlight is written by the other thread and may be read only after this join.
    request.join();
    EXPECT_EQ(inFlight.status, 200);
    // The token is good, but no player 777 was ever made.
    EXPECT_EQ(inFlight.body, "e3");
}

TEST(Http, ServesMoreClientsAtOnceThanItKeepsThreads) {
    ServerProcess server({"--threads", "1"});
    {
        // A connection whose request is not complete yet holds no request thread.
        RawConnection slow(server.port());
        // The blank line that ends the headers is held back, so the server has to go on waiting
        // for this request.
        ASSERT_TRUE(slow.send("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
        Reply meanwhile = server.get("/healthz");
        EXPECT_EQ(meanwhile.status, 200);
        EXPECT_EQ(meanwhile.body, "OK");
        ASSERT_TRUE(slow.send("\r\n"));
        // Waits for the end of the headers with the body right behind it, because the two may
        // arrive separately.
        std::string answer = slow.readThrough("\r\n\r\nOK");
        EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    }
    // The threads made for the extra connections end with the server.
    EXPECT_EQ(server.stop(), 0);
}

TEST(Http, RefusesToStartOnABadPromotionFileAndLeavesNothingBehind) {
    // A temporary folder of this test's own, so that what the refused server leaves is seen.
    std::string temporary = std::filesystem::temp_directory_path() /
                            ("brindle-refused-start-" + std::to_string(getpid()));
    std::filesystem::create_directories(temporary);
    std::string file = temporary + "/promotion.json";
    std::ofstream(file) << R"([{"title": 5}])";
    std::string previous = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", temporary.c_str(), 1);
    EXPECT_THROW(ServerProcess({"--promo-file", file}), std::runtime_error);
    previous.empty() ? unsetenv("TMPDIR") : setenv("TMPDIR", previous.c_str(), 1);
    std::filesystem::remove(file);
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
    std::filesystem::remove_all(temporary);
}

// Gives -1 when the program was ended by a signal, so that a crash is not mistaken for one of the
// expected codes.
int exitCodeOf(const std::string& args) {
    int status =
        std::system((std::string(BRINDLE_SERVER_BINARY) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLine, HelpsAndRefusesWhatItDoesNotKnow) {
    EXPECT_EQ(exitCodeOf("--help"), 0);
    EXPECT_EQ(exitCodeOf("--bogus 1"), 2);
    EXPECT_EQ(exitCodeOf("--port"), 2);
    EXPECT_EQ(exitCodeOf("--port 70000"), 2);
    EXPECT_EQ(exitCodeOf("--result-deadline 0"), 2);
    EXPECT_EQ(exitCodeOf("--durability sometimes"), 2);
    EXPECT_EQ(exitCodeOf("--request-deadline 0"), 2);
    EXPECT_EQ(exitCodeOf("--max-connections 1"), 2);
    EXPECT_EQ(exitCodeOf("--connections-per-address 0"), 2);
    EXPECT_EQ(exitCodeOf("--trusted-proxy balancer.internal"), 2);
    EXPECT_EQ(exitCodeOf("--trusted-proxy 10.0.0.2,"), 2);
    EXPECT_EQ(exitCodeOf("grant-coins --db x.db --player 12"), 2);
    EXPECT_EQ(exitCodeOf("grant-coins --db x.db --player abc --coins 5"), 2);
    EXPECT_EQ(exitCodeOf("seed --db x.db --players 0"), 2);
}

} // namespace
} // namespace servertest
