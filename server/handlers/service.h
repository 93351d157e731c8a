#pragma once
// The endpoints of the game server as plain functions from a decoded form to an answer, so that
// the HTTP layer only routes and limits, and the endpoints know nothing of sockets.

#include "protocol/form.h"
#include "protocol/refusal.h"
#include "server/identity/facebook.h"
#include "server/store/store.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace server {

struct Answer {
    int status = 200;
    std::string body;
};

Answer okAnswer();
Answer jsonAnswer(const nlohmann::json& value);
Answer refusalAnswer(protocol::Refusal refusal);
// The store failed; the failure is logged, never shown to the client.
Answer unavailableAnswer(const std::string& failure);

// One game of the promotion service's list, as the operator configured it.
struct PromotedGame {
    std::optional<std::int64_t> appId; // the game itself, left out of its own list
    std::vector<int> systems;          // the os numbers it is listed for; empty: all
    std::string title, description, picturePath, storeAddress;
};

struct Service {
    Store& store;
    const FacebookIdentity& facebook;
    std::vector<PromotedGame> promotedGames;
    std::function<std::int64_t()> now; // unix seconds
};

using Handler = Answer (*)(Service&, const protocol::Form&);

struct Endpoint {
    const char* path;
    Handler handler;
};

// Every endpoint with its path below the site root, e.g. "/BrindleSolitaire/php/ELO.php".
const std::vector<Endpoint>& endpoints();

// The handlers, grouped by the files that hold them.
Answer startChallenge(Service& service, const protocol::Form& form);
Answer listGames(Service& service, const protocol::Form& form);
Answer reportResult(Service& service, const protocol::Form& form);
Answer markSeen(Service& service, const protocol::Form& form);
Answer readLeaderboard(Service& service, const protocol::Form& form);
Answer readRating(Service& service, const protocol::Form& form);
Answer collectCoins(Service& service, const protocol::Form& form);
Answer createUser(Service& service, const protocol::Form& form);
Answer loginUser(Service& service, const protocol::Form& form);
Answer checkUser(Service& service, const protocol::Form& form);
Answer updateCountry(Service& service, const protocol::Form& form);
Answer listPromotedGames(Service& service, const protocol::Form& form);

// Reads the operator's list of promoted games; nullopt with `error` set when it is not valid.
std::optional<std::vector<PromotedGame>> readPromotedGames(const std::string& json,
                                                           std::string& error);

} // namespace server
