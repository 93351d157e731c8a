#include "accounts/account_requests.h"

#include "app/config.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "app/sound.h"
#include "online/answer_values.h"
#include "online/game_server.h"

#include "engine/ui/alert.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>

namespace {

const std::string WRONG_LOGIN = "Username and/or password are incorrect.";
const std::string NAME_TAKEN = "Username already exists.";

// A missing value goes out as the four letters NULL, not as an empty field.
std::string orNull(const std::optional<std::string>& value) {
    return value ? *value : "NULL";
}

std::string orNull(std::optional<int> value) {
    return value ? std::to_string(*value) : "NULL";
}

std::string trimmed(const engine::HttpResponse& answer) {
    return std::string(trimmedAnswer(answer.body));
}

void serverError(const std::string& title) {
    engine::ui::showAlert(title, "server error", {OK});
}

// Sends when a connection is up, under the CONNECTING overlay that the answer takes away.
void send(const std::string& endpoint, const engine::FormFields& fields, Acting acting,
          std::function<void(const engine::HttpResponse&)> onAnswer) {
    if (!isNetworkOn()) return;
    showLoading(CONNECTING);
    postGameServer(endpoint, fields, acting,
                   [onAnswer = std::move(onAnswer)](const engine::HttpResponse& answer) {
                       removeLoading();
                       onAnswer(answer);
                   });
}

// The country numbers of the country table.
constexpr int MIN_COUNTRY = 1, MAX_COUNTRY = 197;

// The one account of a login answer: name, player id and country (absent, "NULL" or a country
// number); nullopt when the answer holds no account or one that cannot be.
struct Account {
    std::string username, id;
    std::optional<int> country;
};
std::optional<Account> accountOf(const nlohmann::json& matches) {
    const auto& account = elementAt(matches, 1);
    auto username = answerName(elementAt(account, 1));
    auto id = answerPlayerId(elementAt(account, 2));
    if (!username || !id) return std::nullopt;
    const auto& country = elementAt(account, 3);
    if (country.is_null() || country == "NULL" || country == "") return Account{*username, *id, {}};
    auto number = answerInt(country);
    if (!number || *number < MIN_COUNTRY || *number > MAX_COUNTRY) return std::nullopt;
    return Account{*username, *id, number};
}

} // namespace

std::string facebookAccessToken;

bool readSession(const engine::HttpResponse& answer, std::optional<std::string>& session) {
    std::string token = answer.header(SESSION_TOKEN_HEADER);
    if (token.empty()) return true;
    if (!isSessionToken(token)) return false;
    session = token;
    return true;
}

// The digest depends on master_key as well as on the password, so another key gives other digests
// for the same passwords.
std::string passwordDigest(const std::string& password) {
    const std::string key = config.get("master_key");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_md5(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(password.data()), password.size(), digest, &length);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        // Two digits for each byte, with a leading zero where needed (10 gives "0a"), keep MD5's
        // 16 bytes at 32 characters; the third place in `pair` holds the terminating null.
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

void varnoCreateUser(const std::string& id, const std::string& username,
                     const std::optional<std::string>& fbID, std::optional<int> country,
                     const std::string& pwd, std::function<void()> onDone,
                     std::function<void(const std::string&)> onFail) {
    engine::FormFields fields = {{"id", id},
                                 {"player1", username},
                                 {"country", orNull(country)},
                                 {"fbID", orNull(fbID)},
                                 {"pwd", pwd}};
    // A Facebook account is made only for the holder of a token of that Facebook user.
    if (fbID) fields.push_back({"fbToken", facebookAccessToken});
    send(PHP_URL_CREATE_USER, fields, Acting::Anonymous,
         [id, username, fbID, onDone, onFail](const engine::HttpResponse& answer) {
             // A failure already alerted hands the caller no message, so a form can come back.
             if (answer.failed()) {
                 serverError("E21");
                 if (onFail) onFail("");
                 return;
             }
             std::string text = trimmed(answer);
             std::optional<std::string> session;
             if (text == "OK" && readSession(answer, session)) {
                 if (session) me.session = session;
                 me.id = id;
                 me.username = username;
                 me.fbID = fbID;
                 if (onDone) onDone();
             } else if (text == "e2") {
                 if (onFail) onFail(NAME_TAKEN);
             } else {
                 serverError("E22");
                 if (onFail) onFail("");
             }
         });
}

void varnoLoginUser(const std::string& username, const std::string& pwd,
                    std::function<void()> onDone, std::function<void(const std::string&)> onFail) {
    send(PHP_URL_LOGIN_USER, {{"player1", username}, {"pwd", pwd}}, Acting::Anonymous,
         [onDone, onFail](const engine::HttpResponse& answer) {
             auto matches = answer.failed() ? nlohmann::json() : parseAnswer(answer.body);
             if (matches.is_array() && matches.empty()) {
                 if (onFail) onFail(WRONG_LOGIN);
                 return;
             }
             // Text that is no list of accounts, an account that cannot be or a session token
             // that cannot be is a server out of order, like no answer.
             auto account = matches.is_array() ? accountOf(matches) : std::nullopt;
             std::optional<std::string> session;
             if (!account || !readSession(answer, session)) {
                 serverError("E21");
                 if (onFail) onFail(WRONG_LOGIN);
                 return;
             }
             if (session) me.session = session;
             me.username = account->username;
             me.id = account->id;
             me.country = account->country;
             if (onDone) onDone();
         });
}

void varnoUpdatePlayerCountry(const std::optional<std::string>& id,
                              const std::optional<std::string>& username,
                              const std::optional<std::string>& fbID, std::optional<int> country,
                              std::function<void()> then) {
    engine::FormFields fields = {{"id", id.value_or("0")},
                                 {"player1", username.value_or("")},
                                 {"country", orNull(country)},
                                 {"fbID", orNull(fbID)}};
    send(PHP_URL_UPDATE_COUNTRY, fields, Acting::ForPlayer,
         [then](const engine::HttpResponse& answer) {
             // A refused session has logged the player out, with a word of its own.
             bool told = !me.username;
             if (!told && (answer.failed() || trimmed(answer) != "OK")) serverError("E21");
             if (then) then();
         });
}

void sendLogout() {
    if (!me.id || !me.session || !isNetworkOn()) return;
    postGameServer(PHP_URL_LOGOUT, {{"playerID", *me.id}}, Acting::ForPlayer, {});
}
