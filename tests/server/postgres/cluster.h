#pragma once
// A throw-away PostgreSQL cluster for one test (cluster.sh does the work), and servers on it.

#include "support/server_process.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace servertest {

class PostgresCluster {
  public:
    PostgresCluster() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brindle-pgt-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
        if (!run("start")) throw std::runtime_error("cannot start a PostgreSQL cluster");
        // Every server this test starts uses this database (set once, before any thread).
        setenv("BRINDLE_TEST_SERVER_ARGS", ("--postgres " + url()).c_str(), 1);
    }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;
    ~PostgresCluster() { run("destroy"); }

    std::string url() const { return "postgresql:///brindle?host=" + folder_ + "&user=brindle"; }
    // Stops the database (cutting off running statements) and starts it again.
    bool stop() { return run("stop"); }
    // Stops it at once, as a crash would: what is only in its memory is lost.
    bool crash() { return run("crash"); }
    bool resume() { return run("resume"); }
    // Runs one statement on the database (no single quotes in it).
    bool sql(const std::string& statement) { return run("sql", "'" + statement + "'"); }

    // A server on this cluster's database; every server made here shares it.
    std::unique_ptr<ServerProcess> server(std::vector<std::string> extraArgs = {}) const {
        return std::make_unique<ServerProcess>(std::move(extraArgs));
    }

  private:
    bool run(const std::string& command, const std::string& argument = "") const {
        std::string line = std::string(BRINDLE_POSTGRES_CLUSTER_SCRIPT) + " " + command + " " +
                           folder_ + " " + argument + " >>" + folder_ + "/cluster.log 2>&1";
        return std::system(line.c_str()) == 0;
    }

    std::string folder_;
};

} // namespace servertest
