// Accounts: made in the game (name and password digest) or through Facebook (a verified token),
// and the player's country.

#include "protocol/names.h"
#include "server/accounts/password.h"
#include "server/handlers/fields.h"
#include "server/handlers/service.h"

#include <thread>

namespace server {

namespace {

using protocol::Refusal;

constexpr size_t MAX_TOKEN_BYTES = 4096;
// A login or sign-up whose password work cannot start within this is refused at once, so that a
// burst queues for a bounded time instead of holding every request thread.
constexpr auto PASSWORD_WORK_START = std::chrono::seconds(2);

Answer busyAnswer() {
    return {503, protocol::refusalCode(Refusal::Unavailable)};
}

// Callers must rule out AccountClash::None first: everything except NameTaken, None included,
// comes out of here as NotPermitted.
Answer clashAnswer(AccountClash clash) {
    return refusalAnswer(clash == AccountClash::NameTaken ? Refusal::NameTaken
                                                          : Refusal::NotPermitted);
}

} // namespace

Answer createUser(Service& service, const protocol::Form& form, const Caller&) {
    auto deadline = PasswordWork::Clock::now() + PASSWORD_WORK_START;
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
    // A Facebook account's player id is its Facebook id; 0 is nobody's.
    if (!fields.ok() || (account.facebookId && *account.facebookId != account.id) ||
        account.id == "0")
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
        account.passwordHash = service.passwords.hash(digest, deadline);
        if (!account.passwordHash) return busyAnswer();
    }
    account.now = service.now();
    auto created = service.store.createAccount(account);
    if (!created) return unavailableAnswer(created.failure());
    if (*created != AccountClash::None) return clashAnswer(*created);
    return withNewSession(service, account.id, okAnswer());
}

Answer loginUser(Service& service, const protocol::Form& form, const Caller& caller) {
    auto deadline = PasswordWork::Clock::now() + PASSWORD_WORK_START;
    Fields fields(form);
    std::string name = fields.text("player1", MAX_NAME_BYTES);
    std::string digest = fields.passwordDigest("pwd");
    if (!fields.ok()) return refusalAnswer(Refusal::BadRequest);
    auto turn = service.logins.admit(name, caller.address, deadline);
    if (!turn) return busyAnswer();
    std::this_thread::sleep_until(*turn);
    auto record = service.store.loginRecord(name);
    if (!record) return unavailableAnswer(record.failure());
    std::optional<bool> matches = false;
    if (*record)
        matches = service.passwords.verify(digest, (*record)->passwordHash, deadline);
    else if (!service.passwords.verifyAgainstNothing(digest, deadline))
        matches.reset();
    if (!matches) return busyAnswer();
    if (*matches) {
        service.logins.succeeded(name);
        const LoginRecord& account = **record;
        return withNewSession(
            service, account.id,
            jsonAnswer(nlohmann::json::array({{account.name, account.id, account.country}})));
    }
    service.logins.failed(name, caller.address);
    // A failure is answered no sooner than the first delay after its work began, which hides
    // how long the work took: an unknown name, and a hash of another cost, look alike.
    std::this_thread::sleep_until(*turn + service.logins.firstDelay());
    return jsonAnswer(nlohmann::json::array());
}

Answer checkUser(Service& service, const protocol::Form& form, const Caller&) {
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

Answer updateCountry(Service& service, const protocol::Form& form, const Caller&) {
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
