/*
 * Posts the sign-up, login and country forms to the server's PHP endpoints and turns the answers
 * into changes of the shared `me` record, alerts and callbacks. Each request builds its form
 * fields and goes through send; its answer handler first rules out a failed request and then reads
 * the body, a plain text code for sign-up and country, a JSON list for login. Sign-up and login
 * write to `me` only on success, while the country request leaves `me` to its caller. The password
 * goes out as given, so callers run passwordDigest first.
 */
#include "accounts/account_requests.h"

#include "app/config.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "app/sound.h"

#include "engine/net/http.h"
#include "engine/ui/alert.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>

namespace {

const std::string WRONG_LOGIN = "Username and/or password are incorrect.";
const std::string NAME_TAKEN = "Username already exists.";

std::string endpointUrl(const std::string& endpoint) {
    return config.get("server_url") + "BrindleSolitaire/php/" + endpoint;
}

// A missing value goes out as the four letters NULL, not as an empty field.
std::string orNull(const std::optional<std::string>& value) {
    return value ? *value : "NULL";
}

std::string orNull(std::optional<int> value) {
    return value ? std::to_string(*value) : "NULL";
}

// The answers are compared with exact codes, so a line break after "OK" must not turn it into an
// unknown answer.
std::string trimmed(const engine::HttpResponse& answer) {
    return trim(answer.body);
}

// An answer the server gave at all: a transport failure and a server failure (5xx) alike
// mean no answer to read.
bool answered(const engine::HttpResponse& answer) {
    return !answer.failed() && answer.status < 500;
}

void serverError(const std::string& title) {
    engine::ui::showAlert(title, "server error", {OK});
}

// Sends when a connection is up, under the CONNECTING overlay that the answer takes away.
void send(const std::string& endpoint, const engine::FormFields& fields,
          std::function<void(const engine::HttpResponse&)> onAnswer) {
    if (!isNetworkOn()) return;
    showLoading(CONNECTING);
    engine::httpPostForm(endpointUrl(endpoint), fields,
                         [onAnswer = std::move(onAnswer)](const engine::HttpResponse& answer) {
                             // The overlay goes before the callback runs, so one that the callback
                             // or the next screen puts up is not taken down here.
                             removeLoading();
                             onAnswer(answer);
                         });
}

// Strings come out without the quotes that dump would add; the integer 15 gives "15", null gives
// the empty text.
std::string textOf(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    return value.is_null() ? "" : value.dump();
}

// Takes the id as a number or as text: 197 and "197" both give 197. Text with no leading number,
// such as "NULL", makes stoi throw and so counts as no country.
std::optional<int> countryOf(const nlohmann::json& value) {
    if (value.is_number_integer()) return value.get<int>();
    if (value.is_string()) {
        try {
            return std::stoi(value.get<std::string>());
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

} // namespace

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
    // The handler holds copies, since it may run after this function has returned. The country is
    // sent but not put into me.country, which the account form relies on when it picks the next
    // screen.
    send("createUser.php", fields,
         [id, username, fbID, onDone, onFail](const engine::HttpResponse& answer) {
             // A failure already alerted hands the caller no message, so a form can come back.
             if (!answered(answer)) {
                 serverError("E21");
                 if (onFail) onFail("");
                 return;
             }
             std::string text = trimmed(answer);
             if (text == "OK") {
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
    send("loginUser.php", {{"player1", username}, {"pwd", pwd}},
         [onDone, onFail](const engine::HttpResponse& answer) {
             // With exceptions turned off, malformed text gives a discarded value that is no
             // array, so it ends in the same branch as a failed request.
             auto matches = nlohmann::json::parse(answer.body, nullptr, false);
             // Text that is no list of accounts is a server out of order, like no answer.
             if (!answered(answer) || !matches.is_array()) {
                 serverError("E21");
                 if (onFail) onFail(WRONG_LOGIN);
                 return;
             }
             // An empty list means no match. A first row with fewer than three entries is treated
             // alike, which keeps the indexing below in range.
             if (matches.empty() || !matches[0].is_array() || matches[0].size() < 3) {
                 if (onFail) onFail(WRONG_LOGIN);
                 return;
             }
             const auto& account = matches[0];
             // The row's order is name, id, country: ["player", 15, "197"] sets the name "player",
             // the id "15" and the country 197. Further rows are ignored.
             me.username = textOf(account[0]);
             me.id = textOf(account[1]);
             me.country = countryOf(account[2]);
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
    send("updatePlayerCountry.php", fields, [then](const engine::HttpResponse& answer) {
        if (!answered(answer) || trimmed(answer) != "OK") serverError("E21");
        if (then) then();
    });
}
