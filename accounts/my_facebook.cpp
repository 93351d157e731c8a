#include "accounts/my_facebook.h"

#include "accounts/facebook_sdk.h"
#include "app/coins.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/message_box.h"
#include "app/screen_kit.h"
#include "app/sound.h"

#include "engine/net/http.h"
#include "engine/platform/browser.h"
#include "engine/platform/folders.h"
#include "engine/ui/alert.h"

#include <functional>

namespace {

const std::string PUBLISH = "publish_actions";

// Logs in with no extra permission, then again asking to publish; `loggedIn` runs after the
// second login. A failed login says why, a cancelled one ends quietly; both remove the overlay.
void loginToPublish(std::function<void()> loggedIn) {
    auto onSession = [](std::function<void()> next) {
        return [next](const facebook::Event& event) {
            if (event.phase == "login") {
                next();
                return;
            }
            removeLoading();
            if (event.phase == "loginFailed") engine::ui::showAlert(ERROR, event.response, {OK});
        };
    };
    std::string appId = config.get("facebook_app_id");
    facebook::login(appId, {}, onSession([appId, onSession, loggedIn] {
                        facebook::login(appId, {PUBLISH}, onSession(loggedIn));
                    }));
}

} // namespace

std::string shareLink() {
    return config.get("game_page");
}

void facebookShare(FacebookShare mode) {
    showLoading("Please wait...", {}, true);
    loginToPublish([mode] {
        bool feed = mode == FacebookShare::Feed;
        facebook::Params params = feed ? facebook::Params{{"name", KELDA},
                                                          {"caption", " "},
                                                          {"description", SHARE_TEXT},
                                                          {"picture", config.get("share_picture")},
                                                          {"link", shareLink()}}
                                       : facebook::Params{{"title", "Invite friends"},
                                                          {"message", "Download this great game!"}};
        facebook::showDialog(feed ? "feed" : "apprequests", params,
                             [feed](const facebook::Event& event) {
                                 removeLoading();
                                 if (event.isError || !event.didComplete) return;
                                 std::string mark = feed ? "post_id" : "request";
                                 if (event.response.find(mark) != std::string::npos)
                                     awardCoins(SHARE_COINS);
                             });
    });
}

void facebookPostPicture(const std::string& fileName, int coins) {
    showLoading(CONNECTING, {}, true);
    std::string picture = engine::pathFor(fileName, engine::Folder::Temporary).string();
    loginToPublish([picture, coins] {
        facebook::request("me/photos", "POST", {{"source", picture}},
                          [coins](const facebook::Event& event) {
                              removeLoading();
                              // A refused upload is no success and earns nothing.
                              if (event.isError) {
                                  engine::ui::showAlert(ERROR, event.response, {OK});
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
