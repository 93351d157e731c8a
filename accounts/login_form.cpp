#include "accounts/login_form.h"

#include "accounts/account_requests.h"
#include "accounts/screen_frame.h"
#include "accounts/session.h"
#include "app/back_key.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/header_bar.h"
#include "app/screen_kit.h"

namespace {
constexpr int BACK_FADE_MS = 500;
constexpr double NATIVE_WIDTH = 420;
const std::string EMPTY_FIELDS = "The passwords/username can not be empty";
} // namespace

void Login::create(engine::Group& screen, const engine::SceneParams&) {
    auto back = [] {
        easyTextField::setKeyboardFocus(nullptr);
        fadeTo(SCENE_LOGIN_CUSTOM, BACK_FADE_MS);
    };
    androidKeyInit(back);
    addHeaderBar(screen, "Custom login");
    screen.insert(createBtnBack(back));
    username_ =
        addFormField(screen, {"Username", 55, 160, 240, false, USERNAME_MAX_LENGTH}, NATIVE_WIDTH);
    password_ =
        addFormField(screen, {"Password", 55, 320, 400, true, PASSWORD_MAX_LENGTH}, NATIVE_WIDTH);
    fields_ = {username_, password_};
    username_->setReturnField(password_);
    addFormButton(screen, "Login", FULL_ROUND_BUTTON, Global.screenWidth / 2 - 200, 480,
                  [this] { submit(); });
    linkFieldRing(fields_, [this] { submit(); });
}

void Login::enter(const engine::SceneParams&) {
    isCreateScene = false;
    engine::scenes().removeHidden();
}

void Login::exit() {
    easyTextField::setKeyboardFocus(nullptr);
}

void Login::submit() {
    const std::string name = username_->getText(), password = password_->getText();
    if (trim(name).empty() || trim(password).empty()) return formError(EMPTY_FIELDS);
    if (!startFormRequest(fields_, CONNECTING, busy_)) return;
    FormFields fields = fields_;
    // The name goes as typed: it is what the account was made with.
    varnoLoginUser(
        name, passwordDigest(password),
        [] {
            me.loginMethod = 1;
            removeLoading();
            afterLogin();
        },
        [fields, busy = busy_](const std::string& message) {
            failFormRequest(fields, message, busy);
        });
}
