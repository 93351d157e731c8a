#include "accounts/session.h"

#include "accounts/account_requests.h"
#include "app/constants.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/message_box.h"
#include "engine/platform/bounded_file.h"
#include "online/answer_values.h"
#include "online/open_leaderboard.h"
#include "storage/atomic_file.h"

#include "engine/platform/facebook.h"
#include "engine/platform/folders.h"
#include "engine/scene/scene.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

constexpr engine::Millis AFTER_LOGIN_FADE_MS = 300;

std::filesystem::path savedLoginPath() {
    return engine::pathFor("lq_st.txt", engine::Folder::Documents);
}

// A file may hold an id as a number, with or without a fractional part; it is text either way.
std::optional<std::string> textOf(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number_float()) {
        double number = value.get<double>();
        // A whole number below 1e18 fits a long long, so 12345.0 becomes "12345"; the bound keeps
        // the cast defined. Other numbers keep their JSON spelling, so 1.5 becomes "1.5".
        if (number == std::floor(number) && std::fabs(number) < 1e18)
            return std::to_string(static_cast<long long>(number));
        return value.dump();
    }
    return std::nullopt;
}

// The empty text stands for "no country chosen yet"; a number that is no whole int is none.
std::optional<int> numberOf(const nlohmann::json& value) {
    return answerInt(value);
}

const std::string LOG_IN_AGAIN = "Please log in again";
constexpr engine::Millis TO_LOGIN_FADE_MS = 500;

// The screens that show or change a logged-in player's own things.
bool needsLogin(const std::string& scene) {
    return scene == SCENE_CHALLENGE_MODE || scene == SCENE_ONLINE_ME ||
           scene == SCENE_DECLARE_WINNER || scene == SCENE_CHOOSE_COUNTRY;
}

void go(const std::string& scene) {
    engine::scenes().gotoScene(scene, {ANIM_FADE, AFTER_LOGIN_FADE_MS, {}});
}

} // namespace

void parseSessionTokenSave() {
    nlohmann::json saved = nlohmann::json::object();
    if (me.username) saved["username"] = *me.username;
    if (me.id) saved["id"] = *me.id;
    if (me.fbID) saved["fbID"] = *me.fbID;
    if (me.parse_id) saved["parse_id"] = *me.parse_id;
    if (me.country) saved["country"] = *me.country;
    if (me.loginMethod) saved["loginMethod"] = *me.loginMethod;
    if (me.session) saved["session"] = *me.session;
    writeFileAtomically(savedLoginPath(), saved.dump());
}

void parseSessionTokenLoad() {
    auto file = engine::readBoundedFile(savedLoginPath(), engine::SMALL_RECORD_LIMIT);
    if (!file) return;
    nlohmann::json saved = nlohmann::json::parse(file.bytes, nullptr, false);
    if (!saved.is_object()) return;
    auto field = [&saved](const char* key) {
        auto found = saved.find(key);
        return found == saved.end() ? nlohmann::json() : *found;
    };
    me.username = textOf(field("username"));
    me.id = textOf(field("id"));
    me.fbID = textOf(field("fbID"));
    me.parse_id = textOf(field("parse_id"));
    me.country = numberOf(field("country"));
    me.loginMethod = numberOf(field("loginMethod"));
    me.session = textOf(field("session"));
}

void parseSessionTokenDelete() {
    std::error_code ignored;
    std::filesystem::remove(savedLoginPath(), ignored);
}

void parseLogout(const std::function<void()>& then) {
    sendLogout();
    if (me.loginMethod == 2) engine::facebook::logout();
    facebookAccessToken.clear();
    parseSessionTokenDelete();
    me = Player{};
    if (then) then();
}

void sessionRefused() {
    // Requests in flight together may all be refused: the player is told once.
    if (!me.username) return;
    parseLogout();
    msgBox(LOGIN, LOG_IN_AGAIN, OK);
    if (!needsLogin(engine::scenes().currentName())) return;
    Global.actionAfterLogin = 1;
    engine::scenes().gotoScene(noFacebook ? SCENE_LOGIN_CUSTOM : SCENE_LOGIN_MENU,
                               {ANIM_FADE, TO_LOGIN_FADE_MS, {}});
}

void parseCheckSession(const std::function<void()>& onLoggedIn,
                       const std::function<void()>& onNotLoggedIn) {
    if (me.username) {
        if (onLoggedIn) onLoggedIn();
    } else if (onNotLoggedIn) {
        onNotLoggedIn();
    }
}

void afterLogin() {
    parseSessionTokenSave();
    bool countryKnown = me.country.has_value();
    switch (Global.actionAfterLogin) {
    case 1:
        go(countryKnown ? SCENE_CHALLENGE_MODE : SCENE_CHOOSE_COUNTRY);
        break;
    default:
        if (auto board = boardAfterLogin(Global.actionAfterLogin)) {
            if (countryKnown) {
                openLeaderboard(*board);
            } else {
                Global.leaderboard = *board;
                go(SCENE_CHOOSE_COUNTRY);
            }
        }
        break;
    }
}
