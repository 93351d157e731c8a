#include "screens/rate_prompt.h"

#include "app/config.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/sound.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/anim/tween.h"
#include "engine/platform/browser.h"
#include "engine/runtime.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr engine::Millis FADE_IN_MS = 2500;
constexpr double PICTURE_WIDTH = 1138; // content units the picture is drawn for
constexpr double TEXT_SIZE = 36, TEXT_WIDTH = 400;
constexpr double BUTTON_W = 300, BUTTON_H = 100, BUTTON_ALPHA = 0.7, CAPTION_SIZE = 38;

engine::Weak<engine::Group> layer;
engine::Tween fadeIn;

void addButton(engine::Group& parent, const std::string& caption, engine::Color tint, double x,
               double y, std::function<void()> action) {
    auto button = parent.add<engine::Group>();
    button->name = caption;
    button->x = x;
    button->y = y;
    // The transparency is set on the picture and not on the group, so the caption over it stays
    // opaque.
    auto picture = button->add<engine::Image>("images/buttons/roundBoth.png", BUTTON_W, BUTTON_H);
    picture->alpha = BUTTON_ALPHA;
    picture->tint = tint;
    auto text = button->add<engine::Text>(caption, FONT5, CAPTION_SIZE);
    text->color = {0.92, 0.92, 0.92, 1};
    makePressable(*button, Sound.sndClick[1], std::move(action));
}

// The setting of this edition's store listing.
std::string rateKey() {
    return freeVersion ? "rate_url_free" : "rate_url";
}

} // namespace

void rateGame() {
    engine::openURL(config.get(rateKey()));
}

bool canRate() {
    return isConfigured(rateKey());
}

namespace myRate {

bool maybeShow() {
    if (isChallange || info[INFO_RATED] == 1 || !canRate()) return false;
    if (info[INFO_ENTER] % 5 != 0) return false;
    // Stored with the next save of the counters.
    info[INFO_ENTER] += 1;
    show();
    return true;
}

void show() {
    // A prompt that is still up is removed first; otherwise layer would be overwritten and the
    // older one could no longer be taken down from here.
    cleanUp();
    double w = Global.screenWidth, h = Global.screenHeight;
    auto prompt = engine::runtime().stage().top()->add<engine::Group>();
    prompt->name = "myRate";
    prompt->alpha = 0;
    layer = prompt;

    // Reaches past the content area by the visak margins on both sides: with w = 960 and visakX =
    // 40 it is 1040 wide about 480, from -40 to 1000.
    auto picture = prompt->add<engine::Image>("images/rest/myRate.jpg", w + 2 * Global.visakX,
                                              h + 2 * Global.visakY);
    picture->x = w / 2;
    picture->y = h / 2;
    picture->addTouchListener([](engine::TouchEvent&) { return true; });

    // The picture's panel is drawn for a 16:9 screen and stretched to this one: on a narrower
    // screen the text and the buttons shrink with it, about the middle, to stay inside it.
    auto inside = prompt->add<engine::Group>();
    inside->x = w / 2;
    inside->y = h / 2;
    // A width of 960 gives 960 / 1138, about 0.84; widths from 1138 up keep the scale at 1.
    inside->setScale(std::min(1.0, w / PICTURE_WIDTH));

    double textX = -180, textY = 70;
    auto text = inside->add<engine::Text>("If you like the game, please help us by rating the "
                                          "game and/or leaving a comment.\nThank you!",
                                          FONT5, TEXT_SIZE);
    text->name = "message";
    text->wrapWidth = TEXT_WIDTH;
    text->measure();
    text->x = textX;
    text->y = textY;

    double buttonX = 250;
    // Marked as rated on the tap, whatever the player then does in the store, so maybeShow does
    // not ask again.
    addButton(*inside, "Rate the game", {0, 0.9, 0, 1}, buttonX, textY - 55, [] {
        info[INFO_RATED] = 1;
        updateInfo();
        rateGame();
        cleanUp();
    });
    addButton(*inside, "Not now", {0.9, 0, 0, 1}, buttonX, textY + 65, [] { cleanUp(); });

    fadeIn = engine::tweenTo(
        prompt, {{{engine::Prop::Alpha, 1}}, FADE_IN_MS, 0, engine::Easing::OutExpo, {}});
}

void cleanUp() {
    // The fade is cancelled before its target goes. With no prompt up, the lock below yields
    // nothing and no group is removed.
    fadeIn.cancel();
    if (auto shown = layer.lock()) shown->removeSelf();
    layer.reset();
}

} // namespace myRate
