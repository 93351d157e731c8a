#include "server/options.h"

#include "server/handlers/fields.h"

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <cstdlib>
#include <map>
#include <vector>

namespace server {

const char* const USAGE = R"(Usage:
  brindle-server [options]          serve the game
  brindle-server grant-coins (--db FILE | --postgres URL) --player ID --coins N
                                    put N promotional coins on offer for a player
  brindle-server seed (--db FILE | --postgres URL) --players N [--seed S]
                                    add N made-up players (for load tests)
  brindle-server --help

Options of the server:
  --bind ADDRESS               address to listen on (default 127.0.0.1)
  --port PORT                  port to listen on, 0 for any free one (default 8080)
  --db FILE                    SQLite database, created and migrated on start
                               (default brindle-server.db)
  --postgres URL               PostgreSQL database (a libpq URI or key=value string) in place
                               of the file, migrated on start; shared by any number of servers.
                               Without --db and --postgres, taken from BRINDLE_POSTGRES_URL when
                               that is set, which keeps the password out of the process list
  --facebook-graph-url URL     Graph API base address (default https://graph.facebook.com)
  --promo-file FILE            the promoted games, a JSON array of objects with title, desc,
                               urlImg, urlApp and optionally appID and os (an array of numbers)
  --promo-pictures DIR         a folder of pictures served by GET below /ourGames/pictures/,
                               for promoted games whose urlImg starts with pictures/
  --result-deadline SECONDS    time after a join for both results before the game is closed
                               as disconnected (default 900)
  --session-lifetime SECONDS   how long a session token may go unused before it lapses
                               (default 7776000, 90 days)
  --login-delay MILLISECONDS   how long the next login for a name, or from an address, waits
                               after a failed one; it doubles with each further failure, up to
                               64 times (default 250; 0 slows nothing)
  --threads N                  threads that run requests (default: twice the processors, at
                               least 8)
  --durability full|relaxed    full (the default): an answered write is on disk and survives a
                               power cut; relaxed: it survives a killed process, but a crash of
                               the machine may lose the last writes. Without the option, taken
                               from BRINDLE_DURABILITY when that is set
  --request-deadline SECONDS   time from a request's first byte until its answer is taken; a
                               connection that overruns it is closed (default 10)
  --max-connections N          connections held at once (default 2000)
  --connections-per-address N  connections held at once from one address, or behind a trusted
                               balancer requests at once from one client address (default 64)
  --trusted-proxy ADDRESSES    comma-separated addresses of balancers whose requests name their
                               client in the last X-Forwarded-For entry (default none)
  --clock-start UNIX_SECONDS   the server's clock starts at this moment and runs on from there,
                               for tests of what depends on the date (default: the real time)
)";

namespace {

constexpr const char* POSTGRES_URL_VARIABLE = "BRINDLE_POSTGRES_URL";
constexpr const char* DURABILITY_VARIABLE = "BRINDLE_DURABILITY";

using Values = std::map<std::string, std::string>;

// The text has to be a number to its last character: "80" passes, while "80x", " 80", "+80" and
// the empty text give nullopt. A number too large for 64 bits fails through the error code rather
// than wrapping round.
std::optional<std::int64_t> wholeNumber(const std::string& text, std::int64_t min,
                                        std::int64_t max) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
        value > max)
        return std::nullopt;
    return value;
}

// "10.0.0.2,::1" as its numeric addresses, written as the kernel writes them back.
std::optional<std::vector<std::string>> splitAddresses(const std::string& text) {
    std::vector<std::string> addresses;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        std::string one = text.substr(start, comma == std::string::npos ? comma : comma - start);
        unsigned char bytes[sizeof(in6_addr)];
        char normal[INET6_ADDRSTRLEN];
        int family = one.find(':') == std::string::npos ? AF_INET : AF_INET6;
        if (inet_pton(family, one.c_str(), bytes) != 1 ||
            !inet_ntop(family, bytes, normal, sizeof normal))
            return std::nullopt;
        addresses.emplace_back(normal);
        if (comma == std::string::npos) return addresses;
        start = comma + 1;
    }
}

// Reads "--name value" pairs, allowing only `allowed` names.
std::variant<Values, OptionsError> readPairs(const std::vector<std::string>& args,
                                             const std::vector<std::string>& allowed) {
    Values values;
    // Names stand at even positions and their values right after them. A value is taken as it is,
    // even when it begins with a dash, so "--port -1" gets as far as the range check.
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        // The prefix test comes first because substr(2) throws on an argument shorter than two
        // characters.
        if (name.rfind("--", 0) != 0 ||
            std::find(allowed.begin(), allowed.end(), name.substr(2)) == allowed.end())
            return OptionsError{"unknown option " + name};
        if (i + 1 >= args.size()) return OptionsError{name + " needs a value"};
        // emplace leaves an existing entry alone and reports it, which is how a repeated option
        // shows up.
        if (!values.emplace(name.substr(2), args[i + 1]).second)
            return OptionsError{name + " given twice"};
    }
    return values;
}

// Reads a number option when it is given; an error when it is not a number in [min, max].
std::optional<OptionsError> readNumber(const Values& values, const char* name, std::int64_t min,
                                       std::int64_t max, std::int64_t& target) {
    auto found = values.find(name);
    // An absent option is no error: the target keeps the default its caller put there.
    if (found == values.end()) return std::nullopt;
    auto number = wholeNumber(found->second, min, max);
    if (!number)
        return OptionsError{"--" + std::string(name) + " must be a whole number from " +
                            std::to_string(min) + " to " + std::to_string(max)};
    target = *number;
    return std::nullopt;
}

// Reads --db and --postgres into `database` and `postgresUrl`; the environment's database address
// stands in when neither is given. Answers whether a store was named at all.
std::variant<bool, OptionsError> readStore(const Values& values, std::string& database,
                                           std::string& postgresUrl) {
    if (values.count("db") && values.count("postgres"))
        return OptionsError{"give either --db or --postgres, not both"};
    if (values.count("db")) database = values.at("db");
    if (values.count("postgres")) postgresUrl = values.at("postgres");
    const char* fromEnvironment = std::getenv(POSTGRES_URL_VARIABLE);
    // The variable counts only when neither option is given, so --db wins over it, and an empty
    // variable is the same as an unset one.
    if (!values.count("db") && !values.count("postgres") && fromEnvironment && *fromEnvironment)
        postgresUrl = fromEnvironment;
    // An empty postgresUrl means the file is used, so an explicitly empty address is refused
    // instead of quietly choosing the file.
    if (values.count("postgres") && postgresUrl.empty())
        return OptionsError{"--postgres needs a database address"};
    // False means that neither an option nor the environment named a store. parseServe then goes
    // on with its default file, while the other two commands refuse to run.
    return values.count("db") || !postgresUrl.empty();
}

// Reads --durability, or else the environment's setting, when either is given.
std::optional<OptionsError> readDurability(const Values& values, Durability& durability) {
    const char* fromEnvironment = std::getenv(DURABILITY_VARIABLE);
    std::string text = values.count("durability") ? values.at("durability")
                       : fromEnvironment          ? fromEnvironment
                                                  : "";
    if (text.empty()) return std::nullopt;
    if (text == "full")
        durability = Durability::Full;
    else if (text == "relaxed")
        durability = Durability::Relaxed;
    else
        return OptionsError{"--durability (or " + std::string(DURABILITY_VARIABLE) +
                            ") must be full or relaxed"};
    return std::nullopt;
}

std::variant<Command, OptionsError> parseServe(const std::vector<std::string>& args) {
    auto read =
        readPairs(args, {"bind", "port", "db", "postgres", "facebook-graph-url", "promo-file",
                         "promo-pictures", "result-deadline", "session-lifetime", "login-delay",
                         "clock-start", "threads", "durability", "request-deadline",
                         "max-connections", "connections-per-address", "trusted-proxy"});
    if (auto* error = std::get_if<OptionsError>(&read)) return *error;
    const Values& values = std::get<Values>(read);
    ServeOptions options;
    if (values.count("bind")) options.bind = values.at("bind");
    auto store = readStore(values, options.database, options.postgresUrl);
    if (auto* error = std::get_if<OptionsError>(&store)) return *error;
    if (values.count("facebook-graph-url")) options.graphUrl = values.at("facebook-graph-url");
    if (values.count("promo-file")) options.promoFile = values.at("promo-file");
    if (values.count("promo-pictures")) options.promoPictures = values.at("promo-pictures");
    std::int64_t port = options.port, deadline = options.resultDeadlineSeconds,
                 threads = options.threads;
    if (auto error = readNumber(values, "port", 0, 65535, port)) return *error;
    if (auto error = readNumber(values, "result-deadline", 1, 86400 * 30, deadline)) return *error;
    if (auto error = readNumber(values, "threads", 1, 1024, threads)) return *error;
    if (values.count("clock-start")) {
        std::int64_t start = 0;
        if (auto error = readNumber(values, "clock-start", 0, 253402300799LL, start)) return *error;
        options.clockStart = start;
    }
    if (auto error = readNumber(values, "session-lifetime", 1, 86400LL * 3650,
                                options.sessionLifetimeSeconds))
        return *error;
    if (auto error = readNumber(values, "login-delay", 0, 60000, options.loginDelayMilliseconds))
        return *error;
    if (auto error = readDurability(values, options.durability)) return *error;
    std::int64_t requestDeadline = options.requestDeadlineSeconds,
                 maxConnections = options.maxConnections,
                 perAddress = options.connectionsPerAddress;
    if (auto error = readNumber(values, "request-deadline", 1, 3600, requestDeadline))
        return *error;
    if (auto error = readNumber(values, "max-connections", 16, 100000, maxConnections))
        return *error;
    if (auto error = readNumber(values, "connections-per-address", 1, 100000, perAddress))
        return *error;
    if (values.count("trusted-proxy")) {
        auto list = splitAddresses(values.at("trusted-proxy"));
        if (!list)
            return OptionsError{"--trusted-proxy must be numeric addresses, comma-separated"};
        options.trustedProxies = *list;
    }
    options.port = static_cast<int>(port);
    options.resultDeadlineSeconds = static_cast<int>(deadline);
    options.threads = static_cast<int>(threads);
    options.requestDeadlineSeconds = static_cast<int>(requestDeadline);
    options.maxConnections = static_cast<int>(maxConnections);
    options.connectionsPerAddress = static_cast<int>(perAddress);
    while (!options.graphUrl.empty() && options.graphUrl.back() == '/')
        options.graphUrl.pop_back();
    return Command{options};
}

std::variant<Command, OptionsError> parseGrantCoins(const std::vector<std::string>& args) {
    auto read = readPairs(args, {"db", "postgres", "player", "coins"});
    if (auto* error = std::get_if<OptionsError>(&read)) return *error;
    const Values& values = std::get<Values>(read);
    GrantCoinsOptions options;
    auto store = readStore(values, options.database, options.postgresUrl);
    if (auto* error = std::get_if<OptionsError>(&store)) return *error;
    // GrantCoinsOptions has no default database, so the store must be named, by an option or by
    // the environment.
    if (!std::get<bool>(store) || !values.count("player") || !values.count("coins"))
        return OptionsError{"grant-coins needs --db or --postgres, --player and --coins"};
    options.player = values.at("player");
    // The id stays text because 20 digits can exceed what a 64-bit integer holds.
    if (!isDigits(options.player, 1, 20)) return OptionsError{"--player must be 1 to 20 digits"};
    if (auto error = readNumber(values, "coins", 1, 1000000000, options.coins)) return *error;
    return Command{options};
}

std::variant<Command, OptionsError> parseSeed(const std::vector<std::string>& args) {
    auto read = readPairs(args, {"db", "postgres", "players", "seed"});
    if (auto* error = std::get_if<OptionsError>(&read)) return *error;
    const Values& values = std::get<Values>(read);
    SeedOptions options;
    auto store = readStore(values, options.database, options.postgresUrl);
    if (auto* error = std::get_if<OptionsError>(&store)) return *error;
    if (!std::get<bool>(store) || !values.count("players"))
        return OptionsError{"seed needs --db or --postgres, and --players"};
    // The 0 never gets through: --players is known to be present by now, and readNumber either
    // replaces it with 1 or more or returns an error. The seed starts from its default because it
    // may be left out.
    std::int64_t players = 0, seed = options.seed;
    if (auto error = readNumber(values, "players", 1, 100000000, players)) return *error;
    if (auto error = readNumber(values, "seed", 0, 999, seed)) return *error;
    options.players = static_cast<int>(players);
    options.seed = static_cast<unsigned>(seed);
    return Command{options};
}

} // namespace

// Expects argc to be at least 1, since the program name is skipped. The help flags and command
// names are recognised only as the first argument; after "--port 80", --help is an unknown option.
std::variant<Command, OptionsError> parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return Command{HelpRequest{}};
    if (!args.empty() && args[0] == "grant-coins")
        return parseGrantCoins({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "seed") return parseSeed({args.begin() + 1, args.end()});
    // Anything else is read as server options: no arguments at all serve with the defaults, and a
    // mistyped command such as "sed" is reported as an unknown option.
    return parseServe(args);
}

} // namespace server
