#include "pump.h"
#include "test_server.h"

#include "startup/options.h"

#include "engine/net/connection.h"
#include "engine/net/http.h"
#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <net/if.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Every answer a request delivered.
struct Answers {
    // The number of elements matters as much as their content, since a second delivery for one
    // request shows up as an extra entry.
    std::vector<engine::HttpResponse> got;
    // The returned callback captures this, so the object must stay where it is until its request
    // has answered or been cancelled.
    engine::HttpCallback callback() {
        return [this](const engine::HttpResponse& r) { got.push_back(r); };
    }
};

// A file that cannot be opened reads as an empty string, so a comparison with the expected text
// fails instead of throwing.
std::string fileText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class NetTest : public ::testing::Test {
  protected:
    // Starting the server launches a process, so it is done once for the suite and not once per
    // test.
    static void SetUpTestSuite() { server = new TestServer; }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server without a port.
        ASSERT_GT(server->port(), 0) << "the test server did not start";
        std::string error;
        ASSERT_TRUE(engine::runtime().start({true, 960, 640}, error)) << error;
        std::string pattern = (fs::temp_directory_path() / "net-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, which is why it is given a mutable
        // string and folder is set only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // Callbacks still waiting point at locals of the finished test body, so they are dropped
        // before the next test turns the loop again.
        engine::cancelAllHttpRequests();
        fs::remove_all(folder);
    }

    static TestServer* server;
    fs::path folder;
};

TestServer* NetTest::server = nullptr;

TEST_F(NetTest, GetAndPostEachDeliverOneAnswerWithStatusAndBody) {
    Answers get, post;
    engine::httpGet(server->url("/page?x=1"), get.callback());
    // The pairs hold a space, a non-ASCII letter, an ampersand and an equals sign. Left as they
    // are, the last two would read as separators between pairs or between a name and its value.
    engine::httpPostForm(server->url("/form"), {{"user name", "Zoë & co"}, {"n", "1=2"}},
                         post.callback());
    // Both requests count as in flight before the loop has turned once.
    EXPECT_EQ(engine::httpRequestsInFlight(), 2);
    ASSERT_TRUE(pumpUntil([&] { return get.got.size() + post.got.size() == 2; }));
    // Goes on pumping after both answers, so a duplicate delivery has time to arrive before the
    // sizes are checked.
    pumpFor(100ms);

    ASSERT_EQ(get.got.size(), 1u);
    EXPECT_FALSE(get.got[0].failed());
    EXPECT_EQ(get.got[0].status, 200);
    EXPECT_EQ(get.got[0].body, "GET /page?x=1");
    ASSERT_EQ(post.got.size(), 1u);
    // The server answers each POST with 201 and echoes the content type, a newline and the body,
    // so one comparison covers header and encoding. The letter ë is the UTF-8 bytes C3 AB and
    // becomes %C3%AB, and a space becomes %20, not a plus sign.
    EXPECT_EQ(post.got[0].status, 201);
    EXPECT_EQ(post.got[0].body,
              "application/x-www-form-urlencoded\nuser%20name=Zo%C3%AB%20%26%20co&n=1%3D2");
    EXPECT_EQ(engine::httpRequestsInFlight(), 0);
}

TEST_F(NetTest, AnErrorStatusIsAnAnswerNotAFailure) {
    Answers answers;
    engine::httpGet(server->url("/missing"), answers.callback());
    ASSERT_TRUE(pumpUntil([&] { return !answers.got.empty(); }));
    // An answer counts as failed only when no HTTP response came back; a 404 from the server is a
    // complete response.
    EXPECT_FALSE(answers.got[0].failed());
    EXPECT_EQ(answers.got[0].status, 404);
}

TEST_F(NetTest, TransportFailuresDeliverAnErrorOnce) {
    Answers refused, timedOut, badScheme;
    RefusingLoopbackPort closed;
    engine::httpGet(closed.url(), refused.callback());
    engine::httpGet(server->url("/slow"), timedOut.callback(), 200);
    engine::httpGet("file:///etc/passwd", badScheme.callback());
    ASSERT_TRUE(pumpUntil(
        [&] { return !refused.got.empty() && !timedOut.got.empty() && !badScheme.got.empty(); }));
    pumpFor(100ms);
    for (auto* answers : {&refused, &timedOut, &badScheme}) {
        ASSERT_EQ(answers->got.size(), 1u);
        EXPECT_TRUE(answers->got[0].failed());
        EXPECT_EQ(answers->got[0].status, 0);
    }
    EXPECT_NE(timedOut.got[0].error.find("imed out"), std::string::npos) << timedOut.got[0].error;
}

TEST_F(NetTest, ACancelledRequestNeverCallsBack) {
    Answers cancelled, slowCancelled, other;
    auto handle = engine::httpGet(server->url("/a"), cancelled.callback());
    auto slow = engine::httpGet(server->url("/slow"), slowCancelled.callback());
    engine::httpGet(server->url("/b"), other.callback());
    EXPECT_TRUE(handle.isActive());
    handle.cancel();
    // Cancelling takes effect at once, without a turn of the loop.
    EXPECT_FALSE(handle.isActive());
    ASSERT_TRUE(pumpUntil([&] { return !other.got.empty(); }));
    // This request is cancelled after the loop has been turning, while the first was cancelled
    // before any turn.
    slow.cancel();
    pumpFor(300ms);
    EXPECT_TRUE(cancelled.got.empty());
    EXPECT_TRUE(slowCancelled.got.empty());
    // A cancelled request leaves the count without waiting for its answer, which /slow holds back
    // for three seconds.
    EXPECT_EQ(engine::httpRequestsInFlight(), 0);
}

TEST_F(NetTest, ACallbackMayStartTheNextRequest) {
    Answers second;
    // The second request starts while the client is still delivering the first answer, so delivery
    // has to cope with its set of requests growing underneath it.
    engine::httpGet(server->url("/first"), [&](const engine::HttpResponse&) {
        engine::httpGet(server->url("/second"), second.callback());
    });
    ASSERT_TRUE(pumpUntil([&] { return !second.got.empty(); }));
    EXPECT_EQ(second.got[0].body, "GET /second");
}

TEST_F(NetTest, ADownloadReplacesTheFileOnlyOnSuccess) {
    fs::path file = folder / "page.txt";
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the download starts.
    std::ofstream(file) << "old";
    Answers missing;
    engine::httpDownload(server->url("/missing"), file, missing.callback());
    ASSERT_TRUE(pumpUntil([&] { return !missing.got.empty(); }));
    EXPECT_EQ(missing.got[0].status, 404);
    // The 404 came with a body of its own, "GET /missing", which must not reach the file.
    EXPECT_EQ(fileText(file), "old");

    Answers found;
    engine::httpDownload(server->url("/found"), file, found.callback());
    ASSERT_TRUE(pumpUntil([&] { return !found.got.empty(); }));
    EXPECT_EQ(found.got[0].status, 200);
    // The content went to the file, so the response carries no copy of it.
    EXPECT_TRUE(found.got[0].body.empty());
    EXPECT_EQ(fileText(file), "GET /found");
    // No partial file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    Answers unwritable;
    // The server would answer 200 here, but the target's folder does not exist: an answer that
    // cannot be stored is a failure.
    engine::httpDownload(server->url("/found"), folder / "no-such-folder" / "x",
                         unwritable.callback());
    ASSERT_TRUE(pumpUntil([&] { return !unwritable.got.empty(); }));
    EXPECT_TRUE(unwritable.got[0].failed());
}

TEST(FormEncode, EncodesEachSideAndJoinsThePairs) {
    EXPECT_EQ(engine::formEncode({}), "");
    EXPECT_EQ(engine::formEncode({{"a", ""}}), "a=");
    // Names and values are escaped before they are joined. A bare plus sign would be read as a
    // space in form data, so "c+d" becomes "c%2Bd".
    EXPECT_EQ(engine::formEncode({{"a b", "c+d"}, {"e", "f/g?h"}}), "a%20b=c%2Bd&e=f%2Fg%3Fh");
}

struct InterfaceFacts {
    const char* name;
    unsigned flags;
    int family; // 0: no address
};

// The list as getifaddrs gives it, linked through ifa_next.
struct InterfaceList {
    struct Entry {
        ifaddrs entry{};
        sockaddr_storage address{};
    };
    // Sized once in the constructor and not resized afterwards, because ifa_next and ifa_addr
    // point into the elements. Growing the vector would leave those pointers dangling, and a
    // copied list would still point into the original.
    std::vector<Entry> entries;

    explicit InterfaceList(const std::vector<InterfaceFacts>& facts) : entries(facts.size()) {
        for (size_t i = 0; i < facts.size(); ++i) {
            auto& e = entries[i];
            e.entry.ifa_name = const_cast<char*>(facts[i].name);
            e.entry.ifa_flags = facts[i].flags;
            e.address.ss_family = static_cast<sa_family_t>(facts[i].family);
            // Family 0 becomes a null address, which getifaddrs also gives for an interface
            // without one, so the code under test must check for null before reading the family.
            e.entry.ifa_addr = facts[i].family ? reinterpret_cast<sockaddr*>(&e.address) : nullptr;
            e.entry.ifa_next = i + 1 < facts.size() ? &entries[i + 1].entry : nullptr;
        }
    }
    // An empty vector has no front element; a null head is how an empty list looks.
    const ifaddrs* head() const { return entries.empty() ? nullptr : &entries.front().entry; }
};

TEST(Connection, UpOnlyWithAnAddressedInterfaceOtherThanLoopback) {
    struct Case {
        const char* what;
        std::vector<InterfaceFacts> interfaces;
        bool up;
    };
    const unsigned LOOP = IFF_UP | IFF_LOOPBACK;
    // After the empty list, each row that is down breaks one condition: loopback, not up, no
    // address, or an address that is not IP. The last row puts loopback first to show that the
    // search goes on past it.
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"loopback only", {{"lo", LOOP, AF_INET}, {"lo", LOOP, AF_INET6}}, false},
        {"wired link down", {{"eth0", 0, AF_INET}}, false},
        {"no address", {{"eth0", IFF_UP, 0}}, false},
        {"link-layer entry only", {{"eth0", IFF_UP, AF_PACKET}}, false},
        {"IPv6 up", {{"wlan0", IFF_UP, AF_INET6}}, true},
        {"loopback and IPv4 up", {{"lo", LOOP, AF_INET}, {"eth0", IFF_UP, AF_INET}}, true},
    };
    for (const auto& c : cases) {
        InterfaceList list(c.interfaces);
        EXPECT_EQ(engine::hasUsableInterface(list.head()), c.up) << c.what;
    }
}

TEST(Connection, ForcedOfflineIsDown) {
    engine::setForcedOffline(true);
    EXPECT_FALSE(engine::isConnected());
    EXPECT_FALSE(engine::canReach("http://127.0.0.1:8080/"));
    engine::setForcedOffline(false);
}

TEST(Connection, AServerOnThisMachineIsReachableWithoutAnInterfaceUp) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8080/", true},
        {"http://127.1.2.3/BrindleSolitaire/", true},
        {"https://LOCALHOST/", true},
        {"http://localhost:8080/ourGames/ourGames3.php?x=1", true},
        {"http://[::1]:8080/", true},
        {"http://player@127.0.0.1/", true},
        {"http://127.0.0.1.example/", false},
        {"http://localhost.example/", false},
        {"http://127.0.0.1@192.0.2.1/", false},
        {"http://192.0.2.1/", false},
        {"http://[::2]/", false},
        {"127.0.0.1:8080", false},
        {"", false},
    };
    engine::setInterfaceCheck([] { return false; });
    for (const auto& [url, reachable] : cases) {
        EXPECT_EQ(engine::isOnThisMachine(url), reachable) << url;
        EXPECT_EQ(engine::canReach(url), reachable) << url;
    }
    engine::setInterfaceCheck([] { return true; });
    EXPECT_TRUE(engine::canReach("http://192.0.2.1/"));
    engine::setInterfaceCheck({});
}

} // namespace

namespace {

TEST(Connection, TheOfflineOptionIsOffUnlessGiven) {
    std::string error;
    auto plain = parseOptions({"--headless"}, error);
    auto offline = parseOptions({"--offline", "--headless"}, error);
    // Both results are checked before they are dereferenced below.
    ASSERT_TRUE(plain && offline) << error;
    EXPECT_FALSE(plain->offline);
    EXPECT_TRUE(offline->offline);
    EXPECT_NE(usageText().find("--offline"), std::string::npos);
}

} // namespace
