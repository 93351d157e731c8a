#include "accounts/my_facebook.h"

#include "accounts/facebook_trouble.h"
#include "app/coins.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/message_box.h"
#include "app/screen_kit.h"
#include "app/sound.h"

#include "engine/net/http.h"
#include "engine/platform/browser.h"
#include "engine/platform/facebook.h"
#include "engine/platform/folders.h"
#include "engine/ui/alert.h"

#include <functional>
#include <map>

namespace {

namespace fb = engine::facebook;

const std::string PUBLISH = "publish_actions";

// Logs in with the permission to publish; `loggedIn` runs once it is granted. The login for
// devices asks for every permission with one code, so the publishing permission is asked for at
// once rather than after a plain login (a player logged in with it goes on without being asked).
// A failed login says why, a cancelled one ends quietly; both remove the overlay.
void loginToPublish(std::function<void()> loggedIn) {
    fb::login(config.get("facebook_app_id"), {PUBLISH},
              [loggedIn = std::move(loggedIn)](const fb::Event& event) {
                  if (event.phase == "login") return loggedIn();
                  removeLoading();
                  if (event.phase == "loginFailed")
                      engine::ui::showAlert(ERROR, facebookTrouble(event), {OK});
              });
}

std::map<std::string, std::string> dialogParams(FacebookShare mode) {
    if (mode == FacebookShare::Invitation)
        return {{"title", "Invite friends"}, {"message", "Download this great game!"}};
    // The browser comes back to the game's page once the post is made or abandoned.
    std::map<std::string, std::string> params = {{"name", KELDA},
                                                 {"caption", " "},
                                                 {"description", SHARE_TEXT},
                                                 {"link", shareLink()},
                                                 {"redirect_uri", shareLink()}};
    // Without a picture of its own the post shows what the linked page offers.
    if (isConfigured("share_picture")) params["picture"] = config.get("share_picture");
    return params;
}

} // namespace

std::string shareLink() {
    return config.get("game_page");
}

void facebookShare(FacebookShare mode) {
    showLoading("Please wait...", {}, true);
    loginToPublish([mode] {
        fb::showDialog(mode == FacebookShare::Feed ? "feed" : "apprequests",
                       config.get("facebook_app_id"), dialogParams(mode),
                       [](const fb::Event& event) {
                           removeLoading();
                           // The browser never tells whether the player posted or sent the
                           // invitation, so a dialog pays nothing.
                           if (event.isError)
                               engine::ui::showAlert(ERROR, facebookTrouble(event), {OK});
                       });
    });
}

void facebookPostPicture(const std::string& fileName, int coins) {
    showLoading(CONNECTING, {}, true);
    auto picture = engine::pathFor(fileName, engine::Folder::Temporary);
    loginToPublish([picture, coins] {
        fb::uploadPhoto(picture, "", [coins](const fb::Event& event) {
            removeLoading();
            // A refused upload is no success and earns nothing.
            if (event.isError) {
                engine::ui::showAlert(ERROR, facebookTrouble(event), {OK});
                return;
            }
            if (!awardCoins(coins))
                msgBox("Success", "The image has been uploaded to facebook.", OK);
        });
    });
}

void twitterShow(const std::string&, const std::string& message) {
    showLoading("");
    if (!isNetworkOn()) {
        removeLoading();
        engine::ui::showAlert(ERROR, NO_NET + "?", {OK});
        return;
    }
    engine::openURL(config.get("twitter_compose_url") + "?" +
                    engine::formEncode({{"text", message}, {"url", shareLink()}}));
    // The browser takes the message over at once: the composer is closed for the game.
    removeLoading();
}
