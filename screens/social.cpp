#include "screens/social.h"

#include "accounts/my_facebook.h"
#include "app/back_key.h"
#include "app/coins.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/device.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/header_bar.h"
#include "app/message_box.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/shared.h"
#include "app/sound.h"

#include "engine/net/http.h"
#include "engine/platform/browser.h"
#include "engine/platform/text_messages.h"
#include "engine/ui/alert.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double ICON_SIZE = 220;
constexpr int MESSAGE_COINS = 5;

// One entry of the row; guarded reads only needsConnection and action, and create uses the picture
// and the alpha.
struct ShareIcon {
    std::string picture;
    double alpha;
    bool needsConnection;
    std::function<void()> action;
};

void back() {
    // With no earlier scene on record the main menu is the way out, so back always has a target.
    std::string previous = engine::scenes().previousName();
    engine::scenes().gotoScene(previous.empty() ? SCENE_MAIN_MENU : previous, {ANIM_FADE, 250, {}});
}

void shareOnFacebook() {
    logEvent("Share - Facebook");
    facebookShare(FacebookShare::Feed);
}

void shareOnTwitter() {
    logEvent("Share - Twitter");
    twitterShow("", SHARE_TEXT);
}

void shareByMail() {
    logEvent("Share - eMail");
    // There is no address before the question mark, so the recipient is left to the player.
    std::string mail = "mailto:?" + engine::formEncode({{"subject", SHARE_TEXT},
                                                        {"body", KELDA + ": " + shareLink()}});
    if (!engine::openURL(mail)) {
        msgBox(ERROR, "No mail program could be opened.", OK);
        return;
    }
    // Paid as the composer opens, whatever the player then does with the mail.
    awardCoins(MESSAGE_COINS);
}

void shareByTextMessage() {
    // Asked before the event is logged, so a device without text messages does not count as a
    // share.
    if (!engine::canSendTextMessages()) {
        engine::ui::showAlert(INFOS, "SMS is not supported/setup on this device.", {"OK"});
        return;
    }
    logEvent("Share - SMS");
    // Pays only when the composer opened; a failure here passes without a message.
    if (engine::openTextMessageComposer(SHARE_TEXT + " " + shareLink())) awardCoins(MESSAGE_COINS);
}

void inviteOnFacebook() {
    logEvent("Invite - Facebook");
    facebookShare(FacebookShare::Invitation);
}

// Facebook only with an app id to share through; the others close up.
std::vector<ShareIcon> shareIcons() {
    std::vector<ShareIcon> icons;
    if (isConfigured("facebook_app_id"))
        icons.push_back({"images/icons/facebook.png", 0.7, true, shareOnFacebook});
    if (device.isApple) icons.push_back({"images/icons/twitter.png", 1, true, shareOnTwitter});
    icons.push_back({"images/icons/email.png", 1, true, shareByMail});
    icons.push_back({"images/icons/sms.png", 1, false, shareByTextMessage});
    return icons;
}

// The icon's action, or the missing connection's message when it needs one and none is up.
std::function<void()> guarded(const ShareIcon& icon) {
    // The icon is copied into the callback, because the list it comes from is local to create and
    // is gone by the time of a tap. The connection is tested at each tap, not when the screen is
    // built.
    return [icon] {
        if (icon.needsConnection && !isNetworkOn()) {
            msgBox(ERROR, NO_NET + "?", OK);
            return;
        }
        icon.action();
    };
}

} // namespace

void Social::create(engine::Group& screen, const engine::SceneParams&) {
    androidKeyInit(back);
    screen.insert(createBackgroudMeni());
    layer_ = screen.add<engine::Group>();
    addHeaderBar(*layer_, "Spread the word", freeVersion ? "html/socialFull" : "html/social",
                 "Spread the word");
    layer_->insert(createBtnBack(back));

    double w = Global.screenWidth, h = Global.screenHeight;
    auto icons = shareIcons();
    for (size_t i = 0; i < icons.size(); ++i) {
        auto picture = layer_->add<engine::Image>(icons[i].picture, ICON_SIZE, ICON_SIZE);
        picture->name = icons[i].picture;
        picture->alpha = icons[i].alpha;
        double fromMiddle = static_cast<double>(i) - static_cast<double>(icons.size() - 1) / 2;
        picture->x = icons.size() == 4 ? w * (2 * i + 1) / 8.0 : w / 2 + 280 * fromMiddle;
        picture->y = h / 2 + 30;
        makePressable(*picture, Sound.sndClick[1], guarded(icons[i]));
    }
    if (!isConfigured("facebook_app_id")) return;
    auto invite = layer_->add<engine::Image>("images/buttons/fbInvite.png", 262, 84);
    invite->name = "images/buttons/fbInvite.png";
    invite->alpha = 0.7;
    invite->x = w / 2;
    invite->y = h - 70;
    makePressable(*invite, Sound.sndClick[1], guarded({"", 0.7, true, inviteOnFacebook}));
}

void Social::enter(const engine::SceneParams&) {
    isCreateScene = false;
    engine::scenes().removeHidden();
}

void Social::exit() {
    // Takes away the header, back button and icons in one go. The background was put on the screen
    // itself, so it is not part of this layer.
    deleteObject(layer_);
    layer_.reset();
}
