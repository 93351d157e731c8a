#include "game/scoring.h"

#include "app/coins.h"
#include "app/globals.h"
#include "game/camera.h"
#include "game/effects.h"
#include "game/layout.h"
#include "game/play_hooks.h"
#include "game/play_sounds.h"
#include "game/table.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/anim/timer.h"

#include <cmath>
#include <string>
#include <vector>

int points = 0;
int gameClock = 0;

namespace {

constexpr engine::Millis TICK = 1000;
constexpr int HEARTBEAT_FROM = 10;

std::vector<engine::Timer> clockTimers;
engine::Weak<engine::Rect> timeBar;

void arm(std::function<void()> tick) {
    std::erase_if(clockTimers, [](const engine::Timer& t) { return !t.isActive(); });
    clockTimers.push_back(engine::performWithDelay(TICK, std::move(tick)));
}

void countUp() {
    ++gameClock;
    arm(countUp);
}

void showSecondsLeft() {
    if (auto bar = timeBar.lock())
        bar->width = std::round(Global.screenWidth * gameClock / CHALLENGE_SECONDS * 10) / 10;
}

void countDown() {
    --gameClock;
    showSecondsLeft();
    if (gameClock > 0) {
        arm(countDown);
        if (gameClock <= HEARTBEAT_FROM) playGameSound(GameSound::HeartBeat);
        return;
    }
    if (playHooks.challengeTimeUp) playHooks.challengeTimeUp();
}

} // namespace

void bookHomeMove(const TableCard& card) {
    ++table.cardsHome;
    points += table.cardsHome;
    engine::Point at = screenPosition({card.x, card.y});
    std::string caption = "+";
    caption += std::to_string(table.cardsHome);
    printFall(caption, at.x, at.y);
}

void resetScoring() {
    removeClockTimer();
    points = 0;
    gameClock = 0;
}

void startGameClock(engine::Group& timeBarParent) {
    removeClockTimer();
    if (!isChallange) {
        gameClock = 0;
        arm(countUp);
        return;
    }
    gameClock = CHALLENGE_SECONDS;
    auto bar = timeBarParent.add<engine::Rect>(Global.screenWidth, 6);
    engine::Point anchor = timeBarAnchor();
    bar->setAnchor(1, 1);
    bar->x = anchor.x;
    bar->y = anchor.y;
    bar->fill = {1, 0, 0, 220 / 255.0};
    timeBar = bar;
    arm(countDown);
}

void removeClockTimer() {
    for (auto& timer : clockTimers)
        timer.cancel();
    clockTimers.clear();
}

std::shared_ptr<engine::Rect> challengeTimeBar() {
    return timeBar.lock();
}

void storeGameResults() {
    gamePoints = points;
    gameTime = gameClock;
    if (isChallange) return;
    int score = points - gameClock;
    me.points = score;
    int coins = score > 0 ? score / 100 : 0;
    engine::Point at = coinAwardPosition();
    if (coins > 0) shopCoinEarn(coins, at.x, at.y, true);
    if (score > 0) {
        info[INFO_POINTS] += score;
        updateInfo();
    }
}

void storeChallengeScore() {
    me.hands = gameClock;
    me.bankroll = points + gameClock;
}
