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

// What the last check found; shared by the check and the step after it.
enum class Check { Failed, Exists, Absent };
Check lastCheck = Check::Failed;

void alert(const std::string& title, const std::string& message) {
    engine::ui::showAlert(title, message, {OK});
}

void failWith(const std::string& title, const std::string& message) {
    removeLoading();
    alert(title, message);
}

// A login that did not come about leaves no trace of Facebook in `me`: the player is not logged
// in by half, without an account on the server or a session.
void forgetFacebookPlayer() {
    me.id.reset();
    me.username.reset();
    me.fbID.reset();
    me.loginMethod.reset();
    me.session.reset();
    facebookAccessToken.clear();
}

void afterCheck(const std::string& facebookId) {
    if (lastCheck == Check::Failed) return forgetFacebookPlayer();
    if (lastCheck == Check::Exists) return afterLogin();
    if (!isNetworkOn()) return forgetFacebookPlayer();
    varnoCreateUser(
        facebookId, me.username.value_or(facebookId), facebookId, std::nullopt, facebookId,
        [] {
            Global.actionAfterLogin = 1;
            afterLogin();
        },
        [](const std::string& message) {
            forgetFacebookPlayer();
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
    auto answer = parseAnswer(event.response);
    const auto& id = answer.is_object() ? answer.value("id", nlohmann::json()) : nlohmann::json();
    auto facebookId = answerPlayerId(id);
    if (!facebookId) {
        removeLoading();
        return;
    }
    // Without a connection the check would send nothing and call nothing back: the player stays
    // as before.
    if (!isNetworkOn()) return;
    auto name = answerName(answer.value("name", nlohmann::json()));
    me.id = *facebookId;
    me.fbID = *facebookId;
    me.username = name.value_or(*facebookId);
    me.loginMethod = 2;
    varnoCheckUser(*facebookId, [id = *facebookId] { afterCheck(id); });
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
    lastCheck = Check::Failed;
    if (!isNetworkOn()) return;
    showLoading(CONNECTING);
    postGameServer(PHP_URL_CHECK_USER, {{"id", facebookId}, {"fbToken", facebookAccessToken}},
                   Acting::Anonymous, [then](const engine::HttpResponse& answer) {
                       removeLoading();
                       std::optional<std::string> session;
                       bool exists = !answer.failed() && answer.body.starts_with("e2") &&
                                     isPlayerIdText(std::string_view(answer.body).substr(2));
                       if (answer.failed() || (exists && !readSession(answer, session))) {
                           alert("E21", "server error");
                       } else if (exists) {
                           lastCheck = Check::Exists;
                           if (me.loginMethod == 2) {
                               me.id = answer.body.substr(2);
                               if (session) me.session = session;
                           }
                       } else {
                           lastCheck = Check::Absent;
                       }
                       if (then) then();
                   });
}

bool facebookAccountExists() {
    return lastCheck == Check::Exists;
}
