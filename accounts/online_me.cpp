#include "accounts/online_me.h"

#include "accounts/choose_country.h"
#include "accounts/my_facebook.h"
#include "accounts/screen_frame.h"
#include "app/analytics.h"
#include "app/back_key.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/device.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/header_bar.h"
#include "app/message_box.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/shared.h"
#include "app/sound.h"
#include "online/profile_requests.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/platform/folders.h"
#include "engine/runtime.h"
#include "engine/ui/alert.h"
#include "engine/ui/utf8.h"

#include <array>
#include <ctime>

namespace {

constexpr int BACK_FADE_MS = 250;
constexpr int CHOOSER_FADE_MS = 250;
constexpr int UNKNOWN_COUNTRY = 197;
constexpr engine::Millis CAPTURE_DELAY_MS = 500;
constexpr int POST_REWARD_COINS = 20;
constexpr double POST_W = 300, POST_H = 80;
constexpr double LINE_HEIGHT = 64, LINE_MARGIN = 20;
constexpr double HINT_ROOM = 2 * 165; // centred 195 from the right edge, 30 clear of it
const std::string ME_PICTURE = "me.jpg";
const std::string FACEBOOK_PICTURE = "picFB";

void toLobby() {
    engine::scenes().gotoScene(SCENE_CHALLENGE_MODE, {ANIM_FADE, BACK_FADE_MS, {}});
}

// A player logged in with Facebook posts there, when the game has a Facebook app id to post with.
bool postsToFacebook() {
    return me.loginMethod != 1 && !noFacebook && isConfigured("facebook_app_id");
}

std::string today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 16> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%d", &local);
    return text.data();
}

// The line starts empty and wobbles at once; showRecord gives it text and size, and exit stops the
// wobble.
std::shared_ptr<engine::fx::BitmapText> addLine(engine::Group& screen, double fromBottom) {
    auto line = screen.add<engine::fx::BitmapText>(FONT2, "");
    line->x = Global.screenWidth / 2;
    line->y = Global.screenHeight - fromBottom;
    engine::fx::Wobble wobble;
    wobble.rotationRange = 1;
    wobble.yRange = 1;
    wobble.frequency = 600;
    wobble.perCharacter = true;
    line->startWobble(wobble);
    return line;
}

} // namespace

std::string ratingClass(int rating) {
    struct Step {
        int below;
        const char* name;
    };
    static constexpr Step steps[] = {{1200, "NOVICE"},           {1400, "CLASS D"},
                                     {1600, "CLASS C"},          {1800, "CLASS B"},
                                     {2000, "CLASS A"},          {2200, "EXPERT"},
                                     {2300, "CANDIDATE MASTER"}, {2400, "INTERNATIONAL MASTER"}};
    // The steps must stay in rising order, as the first bound above the rating wins: 1399 is CLASS
    // D, 1400 already CLASS C.
    for (const auto& step : steps)
        if (rating < step.below) return step.name;
    return "GRANDMASTER";
}

void OnlineMe::create(engine::Group& screen, const engine::SceneParams&) {
    view_ = &screen;
    androidKeyInit(toLobby);
    showLoading(CONNECTING, {}, true);
    // The answer may come after exit, which drops the owning pointer; the weak copy then tells the
    // callback to leave `this` alone.
    std::weak_ptr<bool> alive = alive_;
    requestRating(me.id.value_or("0"), [this, alive](const RatingAnswer& answer) {
        if (alive.expired()) return;
        removeLoading();
        // build comes first because showRecord writes to the lines it creates.
        build();
        onRating(answer);
    });
}

void OnlineMe::enter(const engine::SceneParams&) {
    isCreateScene = false;
    engine::scenes().removeHidden();
}

void OnlineMe::exit() {
    alive_.reset();
    // The delayed capture uses the scene without asking alive_, so it relies on the stash being
    // cleared here.
    clearLocalTransitionsStash(stash_);
    pictureDownload_.cancel();
    for (const auto& line : {classLine_, ratingLine_, recordLine_})
        if (line) line->stopWobble();
}

void OnlineMe::onRating(const RatingAnswer& answer) {
    switch (answer.kind) {
    case Answer::Accepted:
        showRecord(answer.rating, answer.wins, answer.losses, answer.ties);
        promoCoins_ = answer.promoCoins;
        if (promoCoins_ > 0 && !freeVersion) addPromoButton();
        break;
    // On a refusal or a failure the three lines stay empty, while the rest of the profile, which
    // needs no rating, is still shown.
    case Answer::Refused:
        engine::ui::showAlert(ERROR + " (" + answer.code + ")", TRY_AGAIN, {OK});
        break;
    case Answer::NotJson:
    case Answer::TransportFailure:
        engine::ui::showAlert(ERROR, NETWORK_ERROR, {OK});
        break;
    }
    fetchFacebookPicture();
}

namespace {

// The lines stand 80 apart: each is a little lower than that, and no wider than the screen.
void setLine(engine::fx::BitmapText& line, const std::string& text) {
    line.setText(text);
    // The height is brought to 64 first and the width checked after, since setting the scale later
    // would undo the shrinking. A line height of 128 gives a scale of 0.5; a height of 0 is
    // skipped, as it cannot be divided by.
    if (line.lineHeight() > 0) line.setScale(LINE_HEIGHT / line.lineHeight());
    line.shrinkToFit(Global.screenWidth - 2 * LINE_MARGIN);
}

} // namespace

void OnlineMe::showRecord(int rating, int wins, int losses, int ties) {
    setLine(*ratingLine_, "ELO: " + std::to_string(rating));
    setLine(*classLine_, ratingClass(rating));
    setLine(*recordLine_, "WIN: " + std::to_string(wins) + "  LOSS: " + std::to_string(losses) +
                              "  TIE: " + std::to_string(ties));
}

void OnlineMe::build() {
    engine::Group& screen = *view_;
    double w = Global.screenWidth, h = Global.screenHeight;
    auto header = addHeaderBar(screen, "Brindle FreeCell Solitaire", "html/me", "Me");
    auto back = createBtnBack(toLobby);
    screen.insert(back);
    postHides_ = {back, header->findByName(INFO2)};

    createText(&screen, shortName(me.username.value_or(""), 30), 80, FONT5, w / 2, 150);
    int shownCountry = me.country.value_or(UNKNOWN_COUNTRY);
    auto flag = screen.add<engine::Image>(flagImage(shownCountry), 112, 70);
    flag->name = "flag";
    flag->x = w / 2;
    flag->y = 240;
    auto toChooser = [] {
        engine::scenes().gotoScene(SCENE_CHOOSE_COUNTRY, {ANIM_FADE, CHOOSER_FADE_MS, {}});
    };
    addButton(flag, toChooser);
    if (shownCountry == UNKNOWN_COUNTRY) {
        auto hint = createText(&screen, "Tap to choose country", 36, FONT7, w - 195, 250);
        hint->name = "hint";
        shrinkToWidth(*hint, HINT_ROOM);
        addButton(hint, toChooser);
    }

    classLine_ = addLine(screen, 280);
    ratingLine_ = addLine(screen, 200);
    recordLine_ = addLine(screen, 120);
    auto date = createText(&screen, today(), 55, FONT5, w / 2, h - 30);
    date->alpha = 0.8;

    auto facebook = createButton("Post to Facebook", POST_W, POST_H, 50, HALF_ROUND_BUTTON);
    facebook->name = "Post to Facebook";
    facebook->x = w + Global.visakX - POST_W;
    facebook->y = h + Global.visakY - POST_H;
    screen.insert(facebook);
    if (!postsToFacebook())
        facebook->isVisible = false;
    else
        addButton(facebook, [this] { post(true); });
    postHides_.push_back(facebook);
    // Posting to Twitter is offered where the platform shares to it: Apple's phones and tablets.
    if (device.isApple) {
        auto twitter = createButton("Post to Twitter", POST_W, POST_H, 50, HALF_ROUND_BUTTON);
        twitter->name = "Post to Twitter";
        twitter->x = -Global.visakX;
        twitter->y = h + Global.visakY - POST_H;
        screen.insert(twitter);
        addButton(twitter, [this] { post(false); });
        postHides_.push_back(twitter);
    }
}

std::shared_ptr<engine::DisplayObject>
OnlineMe::addButton(const std::shared_ptr<engine::DisplayObject>& object,
                    std::function<void()> action) {
    // The connection is checked at the press, not when the button is made, so a button built
    // online still refuses once the network is gone.
    makePressable(*object, Sound.sndClick[1], [action] {
        if (!isNetworkOn())
            msgBox(ERROR, NO_NET + "?", OK);
        else
            action();
    });
    return object;
}

void OnlineMe::addPromoButton() {
    // Upright along the left edge: the picture and caption turn about the box's middle.
    auto button = createButton("Get my promo coins", POST_W, POST_H, 45, HALF_ROUND_BUTTON, {},
                               false, 90, 90);
    button->name = "Get my promo coins";
    // The position is that of the unturned 300 x 80 box. With visakX at 0, x is 40 - 150 = -110,
    // so the middle lies at 40 and the upright box, 80 wide, reaches from 0 to 80. Its middle is
    // 380 above the bottom.
    button->x = -Global.visakX + POST_H / 2 - POST_W / 2;
    button->y = Global.screenHeight - 380 - POST_H / 2;
    view_->insert(button);
    promoButton_ = addButton(button, [this] { collectCoins(); });
}

void OnlineMe::post(bool toFacebook) {
    for (const auto& weak : postHides_)
        if (auto object = weak.lock()) object->isVisible = false;
    playSound(Sound.sndCamera);
    showLoading("Capturing...");
    stash_.keep(engine::performWithDelay(CAPTURE_DELAY_MS, [this, toFacebook] {
        hideLoading();
        engine::runtime().capture(engine::pathFor(ME_PICTURE, engine::Folder::Temporary));
        removeLoading();
        logEvent("Brag online");
        if (toFacebook)
            facebookPostPicture(ME_PICTURE, POST_REWARD_COINS);
        else
            twitterShow(ME_PICTURE, KELDA + " - check my ELO rating!");
        for (const auto& weak : postHides_)
            if (auto object = weak.lock())
                object->isVisible = object->name != "Post to Facebook" || postsToFacebook();
    }));
}

void OnlineMe::collectCoins() {
    std::weak_ptr<bool> alive = alive_;
    // The server hands the coins over once: they are the player's even if the screen is left.
    int coins = promoCoins_;
    collectPromoCoins(me.id.value_or("0"), [this, alive, coins](const CoinsAnswer& answer) {
        // A refused session has told the player already.
        if (!me.username) return;
        if (answer.kind != Answer::Accepted) {
            // No answer at all has no text of its own to show.
            engine::ui::showAlert(ERROR, answer.message.empty() ? NETWORK_ERROR : answer.message,
                                  {OK});
            return;
        }
        info[INFO_COINS] += coins;
        updateInfo();
        engine::ui::showAlert("Congratulations!", "You got " + std::to_string(coins) + " coins.",
                              {OK});
        if (alive.expired()) return;
        promoCoins_ = 0;
        if (promoButton_) promoButton_->isVisible = false;
    });
}

void OnlineMe::fetchFacebookPicture() {
    if (me.loginMethod == 1 || !me.fbID) return;
    auto url = facebookPictureUrl(*me.fbID);
    if (!url) return;
    auto file = engine::pathFor(FACEBOOK_PICTURE, engine::Folder::Temporary);
    std::weak_ptr<bool> alive = alive_;
    pictureDownload_ =
        engine::httpDownload(*url, file, [this, alive, file](const engine::HttpResponse& answer) {
            if (alive.expired() || answer.failed() || answer.status / 100 != 2) return;
            if (engine::scenes().current() != this) return;
            // A picture that does not decode leaves the screen as it is.
            if (!engine::pictureSize(file.string())) return;
            auto frame = view_->add<engine::Image>("images/rest/frame.png", 135, 135);
            frame->x = 195;
            frame->y = 180;
            // The file is rewritten on every visit, perhaps for another player.
            engine::runtime().forgetPicture(file.string());
            auto picture = view_->add<engine::Image>(file.string(), 110, 110);
            picture->name = FACEBOOK_PICTURE;
            picture->x = 195;
            picture->y = 180;
        });
}
