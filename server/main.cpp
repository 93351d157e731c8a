// brindle-server: the game server of the online challenge, the leaderboards and the accounts.

#include "server/app.h"

#include <iostream>

namespace {

// Needs one overload for each alternative of Command, or std::visit in main does not compile.
struct Run {
    int operator()(const server::ServeOptions& options) const { return server::serve(options); }
    int operator()(const server::GrantCoinsOptions& options) const {
        return server::grantCoins(options);
    }
    int operator()(const server::SeedOptions& options) const {
        return server::seedPlayers(options);
    }
    int operator()(const server::HelpRequest&) const {
        std::cout << server::USAGE;
        return 0;
    }
};

} // namespace

// Exits with 2 and the usage on standard error when the command line is wrong, otherwise with the
// status of the command that ran; --help prints to standard output and gives 0.
int main(int argc, char** argv) {
    auto parsed = server::parseCommandLine(argc, argv);
    if (auto* error = std::get_if<server::OptionsError>(&parsed)) {
        std::cerr << "brindle-server: " << error->message << "\n\n" << server::USAGE;
        return 2;
    }
    return std::visit(Run{}, std::get<server::Command>(parsed));
}
