// Who may act for a player: a request that changes something of a player must carry a session
// token of that player, handed out when the account was created or logged in to.

#include "server/accounts/sessions.h"
#include "server/handlers/fields.h"
#include "server/handlers/service.h"

#include <cctype>
#include <string_view>

namespace server {

namespace {

constexpr int SESSION_REFUSED = 401; // missing, unknown or lapsed: the client logs out
constexpr int FOREIGN_SESSION = 403; // another player's

// The token of "Authorization: Bearer <token>"; empty when there is none of that shape.
std::string bearerToken(const std::string& authorization) {
    constexpr std::string_view scheme = "bearer ";
    if (authorization.size() <= scheme.size()) return {};
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(authorization[i])) != scheme[i]) return {};
    std::string token = authorization.substr(scheme.size());
    bool hex =
        token.size() == 64 && token.find_first_not_of("0123456789abcdef") == std::string::npos;
    return hex ? token : std::string();
}

Answer sessionRefused(int status) {
    Answer answer = refusalAnswer(protocol::Refusal::NotPermitted);
    answer.status = status;
    if (status == SESSION_REFUSED) answer.headers.push_back({"WWW-Authenticate", "Bearer"});
    return answer;
}

} // namespace

Answer serve(Service& service, const Endpoint& endpoint, const protocol::Form& form,
             const std::string& authorization) {
    bool acts = endpoint.actingPlayer && (!endpoint.actsWith || form.find(endpoint.actsWith));
    if (!acts) return endpoint.handler(service, form);
    // A request without a well-formed player is refused by its handler as malformed; one for
    // nobody ("0", a leaderboard read by a player not logged in) changes no player.
    const std::string* player = form.find(endpoint.actingPlayer);
    if (!player || !isDigits(*player, 1, 20) || *player == "0")
        return endpoint.handler(service, form);
    std::string token = bearerToken(authorization);
    if (token.empty()) return sessionRefused(SESSION_REFUSED);
    std::int64_t now = service.now();
    auto owner = service.store.sessionPlayer(sessionTokenHash(token), now,
                                             now - service.sessionLifetimeSeconds);
    if (!owner) return unavailableAnswer(owner.failure());
    if (!*owner) return sessionRefused(SESSION_REFUSED);
    if (**owner != *player) return sessionRefused(FOREIGN_SESSION);
    return endpoint.handler(service, form);
}

Answer withNewSession(Service& service, const PlayerId& player, Answer answer) {
    std::string token = newSessionToken();
    std::int64_t now = service.now();
    auto created = service.store.createSession(sessionTokenHash(token), player, now,
                                               now - service.sessionLifetimeSeconds);
    if (!created) return unavailableAnswer(created.failure());
    answer.headers.push_back({"X-Session-Token", token});
    return answer;
}

} // namespace server
