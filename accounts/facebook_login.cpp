#include "accounts/facebook_login.h"

#include "accounts/account_requests.h"
#include "accounts/facebook_trouble.h"
#include "accounts/session.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "app/sound.h"
#include "online/answer_values.h"
#include "online/game_server.h"

#include "engine/platform/facebook.h"
#include "engine/ui/alert.h"

#include <nlohmann/json.hpp>

namespace {

namespace fb = engine::facebook;

const std::string PUBLIC_PROFILE = "public_profile";
const std::string GRAPH_FIELDS = "id,name,email";

// Shared by the check and the step after it.
bool accountExists = true;

void alert(const std::string& title, const std::string& message) {
    engine::ui::showAlert(title, message, {OK});
}

void failWith(const std::string& title, const std::string& message) {
    removeLoading();
    alert(title, message);
}

// The player id after "e2": the digits of an id, nothing else.
bool isPlayerId(const std::string& text) {
    return !text.empty() && text.size() <= 20 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

void afterCheck(const std::string& facebookId) {
    if (accountExists) return afterLogin();
    varnoCreateUser(
        facebookId, me.username.value_or(facebookId), facebookId, std::nullopt, facebookId,
        [] {
            Global.actionAfterLogin = 1;
            afterLogin();
        },
        [](const std::string& message) {
            // A failure the request has already alerted comes without a message.
            if (!message.empty()) failWith(ERROR, TRY_AGAIN);
        });
}

void onGraphMe(const fb::Event& event) {
    if (event.isError) {
        failWith(facebookTroubleTitle(4), facebookTrouble(event));
        // Out of the layer too, or every later try would reuse the login the Graph refused.
        fb::logout();
        parseLogout();
        return;
    }
    auto answer = nlohmann::json::parse(event.response, nullptr, false);
    const auto& id = answer.is_object() ? answer.value("id", nlohmann::json()) : nlohmann::json();
    std::string facebookId = answerText(id);
    if (!isPlayerId(facebookId)) {
        removeLoading();
        return;
    }
    const auto& name = answer.value("name", nlohmann::json());
    me.id = facebookId;
    me.fbID = facebookId;
    me.username =
        name.is_string() && !name.get<std::string>().empty() ? name.get<std::string>() : facebookId;
    me.loginMethod = 2;
    varnoCheckUser(facebookId, [facebookId] { afterCheck(facebookId); });
}

} // namespace

void doFacebookFirstLogin() {
    fb::login(config.get("facebook_app_id"), {}, [](const fb::Event& event) {
        if (event.type != "session") return;
        if (event.phase == "login")
            varnoFacebookLogin();
        else if (event.phase == "loginFailed")
            failWith(facebookTroubleTitle(1), facebookTrouble(event));
        else if (event.phase == "loginCancelled")
            removeLoading();
    });
}

void varnoFacebookLogin() {
    fb::login(config.get("facebook_app_id"), {PUBLIC_PROFILE}, [](const fb::Event& event) {
        if (event.type != "session") return;
        if (event.phase == "login") {
            facebookAccessToken = event.token;
            if (facebookAccessToken.empty())
                return failWith(facebookTroubleTitle(2), "No session token.");
            fb::request("me", "GET", {{"fields", GRAPH_FIELDS}}, onGraphMe);
        } else if (event.phase == "loginFailed") {
            failWith(facebookTroubleTitle(3), facebookTrouble(event));
        } else if (event.phase == "loginCancelled") {
            removeLoading();
        }
    });
}

void varnoCheckUser(const std::string& facebookId, std::function<void()> then) {
    accountExists = true;
    if (!isNetworkOn()) return;
    showLoading(CONNECTING);
    postGameServer(PHP_URL_CHECK_USER, {{"id", facebookId}, {"fbToken", facebookAccessToken}},
                   Acting::Anonymous, [then](const engine::HttpResponse& answer) {
                       removeLoading();
                       if (answer.failed()) {
                           alert("E21", "server error");
                       } else if (answer.body.starts_with("e2") &&
                                  isPlayerId(answer.body.substr(2))) {
                           if (me.loginMethod == 2) {
                               me.id = answer.body.substr(2);
                               std::string token = answer.header(SESSION_TOKEN_HEADER);
                               if (!token.empty()) me.session = token;
                           }
                       } else {
                           accountExists = false;
                       }
                       if (then) then();
                   });
}

bool facebookAccountExists() {
    return accountExists;
}
