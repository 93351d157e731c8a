#include "accounts/login_menus.h"

#include "accounts/facebook_login.h"
#include "accounts/screen_frame.h"
#include "app/back_key.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/header_bar.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/shared.h"
#include "app/sound.h"

#include <vector>

namespace {

constexpr int MENU_FADE_MS = 500;
constexpr double PICTURE_SIZE = 240;
constexpr double CAPTION_BELOW = 150;

void enterScreen() {
    isCreateScene = false;
    engine::scenes().removeHidden();
}

} // namespace

void LoginMenu::create(engine::Group& screen, const engine::SceneParams&) {
    auto back = [] { fadeTo(SCENE_MAIN_MENU, MENU_FADE_MS); };
    androidKeyInit(back);
    addHeaderBar(screen, LOGIN);
    screen.insert(createBtnBack(back));
    double w = Global.screenWidth, h = Global.screenHeight;
    struct Choice {
        std::string image, caption;
        double x;
        std::function<void()> action;
    };
    // A Facebook login needs the game's app id: without one only the own account is offered.
    bool facebook = isConfigured("facebook_app_id");
    std::vector<Choice> choices;
    if (facebook)
        choices.push_back({BUTTON_FACEBOOK2, "facebook", w / 4 + 50, [] {
                               showLoading(LOGGING_IN, {}, true);
                               doFacebookFirstLogin();
                           }});
    choices.push_back({BUTTON_CUSTOM, "custom", facebook ? w * 3 / 4 - 50 : w / 2,
                       [] { fadeTo(SCENE_LOGIN_CUSTOM, MENU_FADE_MS); }});
    for (const auto& choice : choices) {
        PictureButtonOptions grow;
        grow.pulse = false;
        auto picture = createPictureButton(tweens_, &screen, {}, choice.image, PICTURE_SIZE,
                                           PICTURE_SIZE, choice.x, h / 2, grow);
        picture->name = choice.caption;
        makePressable(*picture, Sound.sndClick[1], choice.action, {}, {false, true});
        createText(&screen, choice.caption, 60, FONT5, choice.x, h / 2 + CAPTION_BELOW,
                   Align::Center, "W");
    }
    addFooter(screen, 40, 28);
}

void LoginMenu::enter(const engine::SceneParams&) {
    enterScreen();
}

void LoginMenu::exit() {
    // The picture buttons were given this stash when they were made, so it is cleared as the
    // screen goes.
    clearLocalTransitionsStash(tweens_);
}

void LoginCustom::create(engine::Group& screen, const engine::SceneParams&) {
    // With noFacebook set, back skips the login menu and lands on the main menu.
    auto back = [] { fadeTo(noFacebook ? SCENE_MAIN_MENU : SCENE_LOGIN_MENU, MENU_FADE_MS); };
    androidKeyInit(back);
    addHeaderBar(screen, "CUSTOM " + LOGIN);
    screen.insert(createBtnBack(back));
    // Buttons are placed by their top-left corner and measure 400 x 100: taking off 200 centres
    // them across, and the 50 taken off below puts their centres 100 above and 100 below the
    // middle.
    double left = Global.screenWidth / 2 - 200, middle = Global.screenHeight / 2;
    addFormButton(screen, "Login", FULL_ROUND_BUTTON, left, middle - 100 - 50,
                  [] { fadeTo(SCENE_LOGIN, MENU_FADE_MS); });
    addFormButton(screen, "Create new", FULL_ROUND_BUTTON, left, middle + 100 - 50,
                  [] { fadeTo(SCENE_CREATE_ACCOUNT, MENU_FADE_MS); });
    addFooter(screen, 40, 28);
}

void LoginCustom::enter(const engine::SceneParams&) {
    enterScreen();
}
