#pragma once
// The endpoints of the game server as plain functions from a decoded form to an answer, so that
// the HTTP layer only routes and limits, and the endpoints know nothing of sockets.

#include "protocol/form.h"
#include "protocol/refusal.h"
#include "server/accounts/login_throttle.h"
#include "server/accounts/password.h"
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
    std::vector<std::pair<std::string, std::string>> headers = {};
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

constexpr std::int64_t DEFAULT_SESSION_LIFETIME_SECONDS = 90 * 86400;

struct Service {
    Store& store;
    const FacebookIdentity& facebook;
    PasswordWork& passwords;
    LoginThrottle& logins;
    std::vector<PromotedGame> promotedGames;
    std::function<std::int64_t()> now;                                      // unix seconds
    std::int64_t sessionLifetimeSeconds = DEFAULT_SESSION_LIFETIME_SECONDS; // unused this long
};

// Who sent a request, as the HTTP layer saw it.
struct Caller {
    std::string authorization; // the Authorization header, empty when absent
    std::string address;       // the client's address
    // The hash of the session token the request was checked against; set only for a request
    // that acts for a player.
    std::string sessionHash = {};
};

using Handler = Answer (*)(Service&, const protocol::Form&, const Caller&);

struct Endpoint {
    const char* path;
    Handler handler;
    // The field naming the player a request acts for: such a request must carry a session token
    // of that player. Null: anyone may ask.
    const char* actingPlayer = nullptr;
    // When set, the request acts for the player only when it carries this field.
    const char* actsWith = nullptr;
};

// Answers one request to the endpoint: an acting request whose "Authorization: Bearer" token is
// missing, unknown or lapsed, or that acts for player 0 (nobody), is refused with "e4" (401), one
// of another player with "e4" (403), and changes nothing; every other request goes to the handler.
Answer serve(Service& service, const Endpoint& endpoint, const protocol::Form& form, Caller caller);
// /healthz: "OK", or 503 while the store cannot write.
Answer health(Service& service);
// The answer with a new session token of the player in its X-Session-Token header; "e6" when the
// store cannot keep the session.
Answer withNewSession(Service& service, const PlayerId& player, Answer answer);

// Every endpoint with its path below the site root, e.g. "/BrindleSolitaire/php/ELO.php".
const std::vector<Endpoint>& endpoints();

// The handlers, grouped by the files that hold them.
Answer startChallenge(Service& service, const protocol::Form& form, const Caller& caller);
Answer listGames(Service& service, const protocol::Form& form, const Caller& caller);
Answer reportResult(Service& service, const protocol::Form& form, const Caller& caller);
Answer markSeen(Service& service, const protocol::Form& form, const Caller& caller);
Answer readLeaderboard(Service& service, const protocol::Form& form, const Caller& caller);
Answer readRating(Service& service, const protocol::Form& form, const Caller& caller);
Answer collectCoins(Service& service, const protocol::Form& form, const Caller& caller);
Answer createUser(Service& service, const protocol::Form& form, const Caller& caller);
Answer loginUser(Service& service, const protocol::Form& form, const Caller& caller);
Answer checkUser(Service& service, const protocol::Form& form, const Caller& caller);
Answer updateCountry(Service& service, const protocol::Form& form, const Caller& caller);
Answer logout(Service& service, const protocol::Form& form, const Caller& caller);
Answer listPromotedGames(Service& service, const protocol::Form& form, const Caller& caller);
Answer readDailyDeal(Service& service, const protocol::Form& form, const Caller& caller);
Answer reportDailyResult(Service& service, const protocol::Form& form, const Caller& caller);
Answer readDailyBoard(Service& service, const protocol::Form& form, const Caller& caller);

// A page of a board: rows of [rank, name, value, id, Facebook id or "NULL", country].
Answer boardPageAnswer(const std::vector<LeaderboardRow>& page);

// Reads the operator's list of promoted games; nullopt with `error` set when it is not valid.
std::optional<std::vector<PromotedGame>> readPromotedGames(const std::string& json,
                                                           std::string& error);

} // namespace server
