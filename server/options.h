#pragma once
// The command line of brindle-server.

#include "server/store/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace server {

struct ServeOptions {
    std::string bind = "127.0.0.1";
    int port = 8080; // 0: any free port, named in the log
    std::string database = "brindle-server.db";
    std::string postgresUrl; // when set, the store is this PostgreSQL database instead of the file
    std::string graphUrl = "https://graph.facebook.com";
    std::optional<std::string> promoFile;
    std::optional<std::string> promoPictures; // a folder served below /ourGames/pictures/
    int resultDeadlineSeconds = 900;
    std::int64_t sessionLifetimeSeconds = 90 * 86400; // a session unused this long lapses
    std::int64_t loginDelayMilliseconds = 250;        // after a failed login, doubling
    int threads = 0;                                  // 0: chosen from the number of processors
    Durability durability = Durability::Full;
    int requestDeadlineSeconds = 10; // from a request's first byte until its answer is taken
    int maxConnections = 2000;       // connections held at once
    int connectionsPerAddress = 64;  // connections (behind a balancer: requests) per client
    std::vector<std::string> trustedProxies; // balancers that pass on their clients' addresses
    std::optional<std::int64_t> clockStart;  // unix seconds the clock starts at (tests)
};

struct GrantCoinsOptions {
    std::string database;
    std::string postgresUrl;
    std::string player;
    std::int64_t coins = 0;
};

struct SeedOptions {
    std::string database;
    std::string postgresUrl;
    int players = 0;
    unsigned seed = 1;
};

struct HelpRequest {};

struct OptionsError {
    std::string message;
};

using Command = std::variant<ServeOptions, GrantCoinsOptions, SeedOptions, HelpRequest>;

std::variant<Command, OptionsError> parseCommandLine(int argc, const char* const* argv);

extern const char* const USAGE;

} // namespace server
