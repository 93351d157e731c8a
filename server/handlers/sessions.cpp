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
const std::string NOBODY = "0";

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
             Caller caller) {
    bool acts = endpoint.actingPlayer && (!endpoint.actsWith || form.find(endpoint.actsWith));
    if (!acts) return endpoint.handler(service, form, caller);
    // A request without a well-formed player is refused by its handler as malformed. Player 0
    // stands for nobody logged in: no session is ever of it, so nothing is done for it.
    const std::string* player = form.find(endpoint.actingPlayer);
    if (!player || !isDigits(*player, 1, 20)) return endpoint.handler(service, form, caller);
    std::string token = bearerToken(caller.authorization);
    if (token.empty() || *player == NOBODY) return sessionRefused(SESSION_REFUSED);
    caller.sessionHash = sessionTokenHash(token);
    std::int64_t now = service.now();
    auto owner =
        service.store.sessionPlayer(caller.sessionHash, now, now - service.sessionLifetimeSeconds);
    if (!owner) return unavailableAnswer(owner.failure());
    if (!*owner) return sessionRefused(SESSION_REFUSED);
    if (**owner != *player) return sessionRefused(FOREIGN_SESSION);
    return endpoint.handler(service, form, caller);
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

Answer logout(Service& service, const protocol::Form& form, const Caller& caller) {
    Fields fields(form);
    fields.playerId("playerID");
    if (!fields.ok()) return refusalAnswer(protocol::Refusal::BadRequest);
    auto ended = service.store.endSession(caller.sessionHash);
    if (!ended) return unavailableAnswer(ended.failure());
    return okAnswer();
}

Answer health(Service& service) {
    auto probe = service.store.probeWrite();
    if (!probe) return unavailableAnswer(probe.failure());
    return okAnswer();
}

} // namespace server
