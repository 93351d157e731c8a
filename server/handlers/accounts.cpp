// Accounts: made in the game (name and password digest) or through Facebook (a verified token),
// and the player's country.

#include "protocol/names.h"
#include "server/accounts/password.h"
#include "server/handlers/fields.h"
#include "server/handlers/service.h"

namespace server {

namespace {

using protocol::Refusal;

constexpr size_t MAX_TOKEN_BYTES = 4096;

Answer clashAnswer(AccountClash clash) {
    return refusalAnswer(clash == AccountClash::NameTaken ? Refusal::NameTaken
                                                          : Refusal::NotPermitted);
}

} // namespace

Answer createUser(Service& service, const protocol::Form& form) {
    Fields fields(form);
    NewAccount account;
    account.id = fields.playerId("id");
    account.name = fields.text("player1", MAX_NAME_BYTES);
    account.country = fields.country("country");
    account.facebookId = fields.facebookIdOrNull("fbID");
    std::string digest;
    std::string token;
    if (account.facebookId) {
        fields.text("pwd", MAX_NAME_BYTES);
        token = fields.text("fbToken", MAX_TOKEN_BYTES);
    } else {
        digest = fields.passwordDigest("pwd");
    }
    // A Facebook account's player id is its Facebook id.
    if (!fields.ok() || (account.facebookId && *account.facebookId != account.id))
        return refusalAnswer(Refusal::BadRequest);
    if (!account.facebookId &&
        protocol::nameCharacters(account.name) > protocol::MAX_NEW_NAME_CHARACTERS)
        return refusalAnswer(Refusal::BadRequest);

    auto clash = service.store.findClash(account.id, account.name);
    if (!clash) return unavailableAnswer(clash.failure());
    if (*clash != AccountClash::None) return clashAnswer(*clash);
    if (account.facebookId) {
        if (!service.facebook.tokenBelongsTo(token, *account.facebookId))
            return refusalAnswer(Refusal::NotPermitted);
    } else {
        account.passwordHash = hashPasswordDigest(digest);
        if (!account.passwordHash) return unavailableAnswer("password hashing ran out of memory");
    }
    auto created = service.store.createAccount(account);
    if (!created) return unavailableAnswer(created.failure());
    if (*created != AccountClash::None) return clashAnswer(*created);
    return withNewSession(service, account.id, okAnswer());
}

Answer loginUser(Service& service, const protocol::Form& form) {
    Fields fields(form);
    std::string name = fields.text("player1", MAX_NAME_BYTES);
    std::string digest = fields.passwordDigest("pwd");
    if (!fields.ok()) return refusalAnswer(Refusal::BadRequest);
    auto record = service.store.loginRecord(name);
    if (!record) return unavailableAnswer(record.failure());
    if (!*record) {
        verifyAgainstNothing(digest);
    } else if (verifyPasswordDigest(digest, (*record)->passwordHash)) {
        const LoginRecord& account = **record;
        return withNewSession(
            service, account.id,
            jsonAnswer(nlohmann::json::array({{account.name, account.id, account.country}})));
    }
    return jsonAnswer(nlohmann::json::array());
}

Answer checkUser(Service& service, const protocol::Form& form) {
    Fields fields(form);
    std::string facebookId = fields.playerId("id");
    std::string token = fields.text("fbToken", MAX_TOKEN_BYTES);
    if (!fields.ok()) return refusalAnswer(Refusal::BadRequest);
    if (!service.facebook.tokenBelongsTo(token, facebookId))
        return refusalAnswer(Refusal::NotPermitted);
    auto account = service.store.facebookAccount(facebookId);
    if (!account) return unavailableAnswer(account.failure());
    if (!*account) return refusalAnswer(Refusal::Unknown);
    return withNewSession(service, **account,
                          {200, protocol::refusalCode(Refusal::NameTaken) + **account});
}

Answer updateCountry(Service& service, const protocol::Form& form) {
    Fields fields(form);
    PlayerId player = fields.playerId("id");
    fields.text("player1", MAX_NAME_BYTES);
    int country = fields.country("country");
    fields.facebookIdOrNull("fbID");
    if (!fields.ok()) return refusalAnswer(Refusal::BadRequest);
    auto updated = service.store.setCountry(player, country);
    if (!updated) return unavailableAnswer(updated.failure());
    if (!*updated) return refusalAnswer(Refusal::Unknown);
    return okAnswer();
}

} // namespace server
