/*
 * Runs a timed show above the screens: a veil growing dark, a title, then falling numbers.
 * countDown builds the group and sets the timer, tick shows one number and sets the timer for the
 * next, and at zero tick clears up and calls the caller's function. The steps share one timer
 * handle and one weak reference to the group, so countDownCancel can end the show between any two
 * of them.
 */
#include "app/countdown.h"

#include "app/globals.h"
#include "app/screen_kit.h"
#include "app/sound.h"

#include "engine/anim/tween.h"
#include "engine/runtime.h"

engine::Timer countDownTimer;
CountDownText countDownText;

namespace {

constexpr engine::Millis FIRST_TICK_MS = 2500;
constexpr engine::Millis TICK_MS = 1000;

// Everything the count-down shows lies in one group above the screens, so cancelling removes
// texts still on their way out too.
engine::Weak<engine::Group> countDownLayer;

using engine::fx::BitmapText;
using engine::fx::LetterPhase;
using engine::fx::LetterState;

std::shared_ptr<BitmapText> centredText(engine::Group& layer, const std::string& text,
                                        double scale) {
    auto label = layer.add<BitmapText>(FONT2, text);
    label->x = Global.screenWidth / 2;
    label->y = Global.screenHeight / 2;
    label->setScale(scale);
    return label;
}

engine::fx::Wobble slightWobble(bool perCharacter) {
    engine::fx::Wobble wobble;
    wobble.xRange = wobble.yRange = wobble.xScaleRange = wobble.yScaleRange = 0.01;
    wobble.rotationRange = 0.01;
    wobble.frequency = 800;
    wobble.perCharacter = perCharacter;
    return wobble;
}

// Letters grow in from nothing one after another, stay `stay` ms and shrink away.
void growInAndOut(BitmapText& text, engine::Millis time, engine::Millis stay) {
    LetterState nothing{0, 0, 1, 0};
    engine::fx::LetterTransition grow;
    grow.in = LetterPhase{nothing, 0, 20, time, engine::Easing::InOutQuad};
    grow.out = LetterPhase{nothing, stay, 20, time, engine::Easing::InOutQuad};
    grow.deleteWhenDone = true;
    text.transition(grow);
}

void tick(int secondsLeft, std::function<void()> onDone) {
    if (secondsLeft <= 0) {
        // Clearing up comes before onDone, because onDone may start another count-down, which a
        // later cancel would wipe out. onDone is a parameter by value, so it does not depend on
        // the cancelled timer's closure.
        countDownCancel();
        if (onDone) onDone();
        return;
    }
    auto layer = countDownLayer.lock();
    // If something else has removed the group, the chain ends here: no number, no new timer and no
    // onDone.
    if (!layer || layer->isRemoved()) return;
    auto number = centredText(*layer, std::to_string(secondsLeft), 1.5);
    number->tint = color(0, 255, 0);
    number->startWobble(slightWobble(true));
    growInAndOut(*number, 250, 500);
    countDownText.text = number;
    playSound(Sound.sndClock);
    countDownTimer =
        engine::performWithDelay(TICK_MS, [secondsLeft, onDone] { tick(secondsLeft - 1, onDone); });
}

} // namespace

void countDown(const std::string& text, int seconds, std::function<void()> onDone) {
    countDownCancel();
    // A negative count becomes 0, which shows the title alone and ends after 2500 ms. With 3 the
    // numbers come at 2500, 3500 and 4500 ms and onDone at 5500, while the veil is fully black at
    // 2000 + 3 * 1000 = 5000.
    seconds = std::max(seconds, 0);
    auto layer = engine::runtime().stage().top()->add<engine::Group>();
    layer->name = "countDown";
    countDownLayer = layer;
    auto veil = layer->add<engine::Rect>(Global.screenWidth + 2 * Global.visakX,
                                         Global.screenHeight + 2 * Global.visakY);
    veil->setAnchor(0, 0);
    veil->x = -Global.visakX;
    veil->y = -Global.visakY;
    veil->fill = {0, 0, 0, 1};
    veil->alpha = 0;
    veil->coversScreen = true;
    engine::tweenTo(
        veil, {{{engine::Prop::Alpha, 1}}, 2000 + seconds * 1000, 0, engine::Easing::Linear, {}});
    countDownText.veil = veil;
    auto title = centredText(*layer, upperText(text), 1.3);
    title->shrinkToFit(Global.screenWidth - 100);
    title->startWobble(slightWobble(false));
    growInAndOut(*title, 500, 1000);
    countDownText.text = title;
    countDownTimer = engine::performWithDelay(
        FIRST_TICK_MS, [seconds, onDone = std::move(onDone)] { tick(seconds, onDone); });
}

void countDownCancel() {
    countDownTimer.cancel();
    countDownTimer = {};
    // The group may be gone already, or never built on the first run; then only the handles are
    // reset.
    if (auto layer = countDownLayer.lock()) layer->removeSelf();
    countDownLayer.reset();
    countDownText = {};
}
