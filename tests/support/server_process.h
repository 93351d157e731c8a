#pragma once
// A real brindle-server process on 127.0.0.1 for one test, with its own temporary store, and a
// small client that speaks the game's wire format to it.
//
// The store the server runs on comes from BRINDLE_TEST_SERVER_ARGS (default "--db {dir}/test.db",
// where {dir} is the test's temporary folder and {name} a name of its own for a database schema),
// so the same tests can run once per store.

#include "protocol/form.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace servertest {

struct Reply {
    int status = 0; // 0: no answer at all
    std::string body;
    std::string sessionToken = {}; // the X-Session-Token header, when the answer had one
};

// The session token the server last handed out for a player, shared by every server of a test
// (they may share one database); empty when none.
std::string sessionOf(const std::string& player);

class ServerProcess {
  public:
    explicit ServerProcess(std::vector<std::string> extraArgs = {});
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess();

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path = "/") const;
    int pid() const { return pid_; }
    const std::string& folder() const { return folder_; }

    // POSTs the fields, form-encoded, to "/BrindleSolitaire/php/" + endpoint, as the game does: a
    // request that acts for a player carries that player's last session token, and a token the
    // answer hands out is kept for its player.
    Reply post(const std::string& endpoint, const protocol::FormFields& fields) const;
    // The same with exactly this Authorization header (none when empty), and nothing kept.
    Reply postAuthorized(const std::string& endpoint, const protocol::FormFields& fields,
                         const std::string& authorization) const;
    Reply postRaw(const std::string& path, const std::string& body,
                  const std::string& authorization = {}) const;
    Reply get(const std::string& path) const;
    // The answer body, parsed as JSON (discarded when it is not JSON).
    nlohmann::json postJson(const std::string& endpoint, const protocol::FormFields& fields) const;

    // Runs a subcommand of the same binary against the same store; answers its exit code.
    int runSubcommand(const std::string& command, std::vector<std::string> args) const;

    // Sends SIGTERM and answers the exit code (-1 when it did not exit normally).
    int stop();
    // Stops the server and starts it again on the same store (on another port).
    void restart();
    std::string log() const;
    // The server writes a request's log line only after its answer has gone out, so a client that
    // has its answer may look before the line is there: this waits a while for `wanted` to appear
    // and answers the log.
    std::string logOnceItHas(const std::string& wanted) const;

  private:
    std::vector<std::string> storeArgs() const;
    void launch();
    Reply send(const std::string& path, const std::string& body,
               const std::string& authorization) const;

    std::string folder_;
    std::vector<std::string> args_;
    int pid_ = -1;
    int port_ = 0;
};

} // namespace servertest
