#include "accounts/create_account.h"

#include "accounts/account_requests.h"
#include "accounts/screen_frame.h"
#include "accounts/session.h"
#include "app/back_key.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/header_bar.h"
#include "app/screen_kit.h"
#include "protocol/names.h"

#include <chrono>

namespace {
constexpr int BACK_FADE_MS = 500;
constexpr int CHOOSER_FADE_MS = 300;
constexpr int LOBBY_FADE_MS = 500;
constexpr double NATIVE_WIDTH = 400;
constexpr int UNKNOWN_COUNTRY = 197;
const std::string NAME_TOO_LONG = "The username can have at most " +
                                  std::to_string(protocol::MAX_NEW_NAME_CHARACTERS) +
                                  " characters.";
} // namespace

std::string newPlayerID() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Adding 50 before the division rounds to the nearest tenth of a millisecond: 1700000000123456
    // microseconds give 17000000001235.
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    return std::to_string((micros + 50) / 100);
}

void CreateAccount::create(engine::Group& screen, const engine::SceneParams&) {
    auto back = [] {
        easyTextField::setKeyboardFocus(nullptr);
        fadeTo(SCENE_LOGIN_CUSTOM, BACK_FADE_MS);
    };
    androidKeyInit(back);
    addHeaderBar(screen, "Create new account");
    screen.insert(createBtnBack(back));
    username_ =
        addFormField(screen, {"Username", 50, 140, 220, false, USERNAME_MAX_LENGTH}, NATIVE_WIDTH);
    password_ =
        addFormField(screen, {"Password", 50, 300, 380, true, PASSWORD_MAX_LENGTH}, NATIVE_WIDTH);
    repeat_ = addFormField(screen, {"Repeat password", 50, 460, 540, true, PASSWORD_MAX_LENGTH},
                           NATIVE_WIDTH);
    fields_ = {username_, password_, repeat_};
    addFormButton(
        screen, "Create", HALF_ROUND_BUTTON, Global.screenWidth - 250, Global.screenHeight / 2,
        [this] { submit(); }, -90);
    addFooter(screen, 34, 26);
    linkFieldRing(fields_, [this] { submit(); });
}

void CreateAccount::enter(const engine::SceneParams&) {
    isCreateScene = false;
    engine::scenes().removeHidden();
}

void CreateAccount::exit() {
    easyTextField::setKeyboardFocus(nullptr);
}

void CreateAccount::submit() {
    const std::string name = username_->getText(), password = password_->getText();
    // A typing slip in the password is told first: the player would fix it before anything else.
    if (password != repeat_->getText()) return formError("The passwords do not match!");
    if (trim(name).empty() || trim(password).empty())
        return formError("The passwords/username can not be empty");
    if (protocol::nameCharacters(trim(name)) > protocol::MAX_NEW_NAME_CHARACTERS)
        return formError(NAME_TOO_LONG);
    if (!startFormRequest(fields_, "LOADING...", busy_)) return;
    FormFields fields = fields_;
    varnoCreateUser(
        newPlayerID(), trim(name), std::nullopt, UNKNOWN_COUNTRY, passwordDigest(password),
        [] {
            me.loginMethod = 1;
            parseSessionTokenSave();
            // The chooser takes the overlay away once its list is in.
            if (!me.country) {
                fadeTo(SCENE_CHOOSE_COUNTRY, CHOOSER_FADE_MS);
            } else {
                removeLoading();
                fadeTo(SCENE_CHALLENGE_MODE, LOBBY_FADE_MS);
            }
        },
        [fields, busy = busy_](const std::string& message) {
            failFormRequest(fields, message, busy);
        });
}
