// Choosing the PostgreSQL store: from the environment (the password stays out of the process
// list and the log) or the command line, never both stores at once.

#include "cluster.h"
#include "players.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace servertest {
namespace {

constexpr const char* PASSWORD = "pw-Never-Logged-7";

// The cluster's address with a password in it (the throw-away cluster trusts its socket, so any
// password is taken).
std::string addressWithPassword(const PostgresCluster& cluster) {
    std::string url = cluster.url();
    return "postgresql://brindle:" + std::string(PASSWORD) + "@" +
           url.substr(url.find("/brindle?"));
}

// Runs brindle-server with `args` (nothing else) and answers its exit code and output.
std::pair<int, std::string> runServer(const std::vector<std::string>& args) {
    std::string command = BRINDLE_SERVER_BINARY;
    for (const auto& arg : args)
        command += " '" + arg + "'";
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(StoreChoice, TheEnvironmentNamesTheDatabaseAndThePasswordIsNeverLogged) {
    FakeGraph graph;
    PostgresCluster cluster;
    setenv("BRINDLE_POSTGRES_URL", addressWithPassword(cluster).c_str(), 1);
    setenv("BRINDLE_TEST_SERVER_ARGS", "--threads 4", 1); // no store option at all
    ServerProcess fromEnvironment({"--facebook-graph-url", graph.url()});
    unsetenv("BRINDLE_POSTGRES_URL");
    ASSERT_EQ(makeFacebookPlayer(fromEnvironment, "1001", "Ann"), "OK");

    setenv("BRINDLE_TEST_SERVER_ARGS", ("--postgres " + cluster.url()).c_str(), 1);
    ServerProcess fromCommandLine;
    EXPECT_EQ(rating(fromCommandLine, "1001")[0][0], 1500) << "both use the same database";
    EXPECT_EQ(fromEnvironment.log().find(PASSWORD), std::string::npos) << fromEnvironment.log();
}

TEST(StoreChoice, BothStoresAtOnceOrAnUnreachableDatabaseStopTheStart) {
    auto [both, bothOutput] = runServer({"--db", "x.db", "--postgres", "postgresql:///x"});
    EXPECT_EQ(both, 2);
    EXPECT_NE(bothOutput.find("either --db or --postgres"), std::string::npos) << bothOutput;

    std::string unreachable =
        "postgresql://brindle:" + std::string(PASSWORD) + "@127.0.0.1:1/brindle?connect_timeout=2";
    auto [code, output] = runServer({"--postgres", unreachable, "--port", "0"});
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("cannot open the database"), std::string::npos) << output;
    EXPECT_EQ(output.find(PASSWORD), std::string::npos) << output;
}

} // namespace
} // namespace servertest
