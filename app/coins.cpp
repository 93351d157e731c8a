/*
 * Pays coins into the counters of `info` and shows them as a coin flying over the top layer of the
 * stage. awardCoins books a payment at once and leaves the message box and the flight to timers.
 * It then calls shopCoinEarn with addToCoins off, since the amount is already paid. Each change to
 * `info` is followed by updateInfo, and nothing is paid or shown while coinsOn is false.
 */
#include "app/coins.h"

#include "app/constants.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/message_box.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/anim/timer.h"
#include "engine/anim/tween.h"
#include "engine/platform/random.h"
#include "engine/runtime.h"

#include <string>

namespace {

constexpr double COIN_SIZE = 120;
constexpr double COIN_ENTRY_OFFSET = 200; // beyond the right and the bottom edge
constexpr engine::Millis COIN_MOVE_TIME = 500;
constexpr engine::Millis COIN_REST_TIME = 2500;
constexpr engine::Millis AWARD_BOX_DELAY = 1500;
// Counted from the award, the box opens at 1500 ms and the coin sets off at 2000. It arrives at
// 2500, rests until 5000 and has left the screen at 5500.
constexpr engine::Millis AWARD_FLIGHT_DELAY = 2000;

} // namespace

bool coinsOn() {
    return !freeVersion && !noCoins;
}

void shopCoinEarn(int amount, double x, double y, bool addToCoins) {
    if (!coinsOn()) return;
    if (addToCoins) {
        info[INFO_COINS] += amount;
        updateInfo();
    }
    // The flight belongs to no screen: it goes on over a scene change and removes itself.
    auto coin = engine::runtime().stage().top()->add<engine::Group>();
    coin->name = "coinFlight";
    // The coin starts at its final height, so the way in only has to move X.
    coin->x = Global.screenWidth + COIN_ENTRY_OFFSET;
    coin->y = y;
    coin->add<engine::Image>(COIN_PICTURE, COIN_SIZE, COIN_SIZE);
    auto label = createText(coin.get(), std::to_string(amount), 55, FONT7, 0, 0);
    label->color = color(255, 215, 0);
    // The callbacks hold the coin weakly, so they don't keep it alive and can tell when it was
    // removed during the flight.
    engine::Weak<engine::Group> flying = coin;
    // The small random shift and extra turn make coins sent to the same spot land a little
    // differently.
    engine::tweenTo(coin, {{{engine::Prop::X, x + engine::randomInt(1, 20)},
                            {engine::Prop::Rotation, 360.0 + engine::randomInt(1, 30)}},
                           COIN_MOVE_TIME,
                           0,
                           engine::Easing::OutQuad,
                           [flying] {
                               auto arrived = flying.lock();
                               if (!arrived) return;
                               engine::tweenTo(arrived, {{{engine::Prop::Y, Global.screenHeight +
                                                                                COIN_ENTRY_OFFSET}},
                                                         COIN_MOVE_TIME,
                                                         COIN_REST_TIME,
                                                         engine::Easing::InOutQuad,
                                                         [flying] {
                                                             if (auto gone = flying.lock())
                                                                 gone->removeSelf();
                                                         }});
                           }});
}

bool awardCoins(std::optional<int> amount) {
    if (!amount || !coinsOn()) return false;
    // The cap is tested before paying, so the last award may pass it.
    if (info[INFO_SHARED_COINS] >= SHARED_COINS_CAP) return false;
    int paid = *amount;
    // This counter feeds the cap test and the next one is the balance. With 95 already shared, an
    // award of 20 is paid in full and leaves 115, so the next award is refused.
    info[INFO_SHARED_COINS] += paid;
    info[INFO_COINS] += paid;
    updateInfo();
    // The amount is captured by value, because both timers fire after this function has returned.
    engine::performWithDelay(AWARD_BOX_DELAY, [paid] {
        msgBox("Congratulations",
               "You earned " + std::to_string(paid) +
                   " shop coins for sharing!\n\n(maximum 100 shop coins for sharing available)",
               OK, "80%");
    });
    engine::performWithDelay(AWARD_FLIGHT_DELAY, [paid] {
        shopCoinEarn(paid, Global.screenWidth / 2 + 200, Global.screenHeight / 2 + 200, false);
    });
    return true;
}
