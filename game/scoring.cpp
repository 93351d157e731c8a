#include "game/scoring.h"

#include "app/constants.h"
#include "app/globals.h"
#include "game/layout.h"
#include "game/play_sounds.h"
#include "game/table.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/anim/stash.h"

#include <cmath>
#include <string>
#include <vector>

int points = 0;
int gameClock = 0;

namespace {

constexpr engine::Millis TICK = 1000;
constexpr int HEARTBEAT_FROM = 10;

engine::Stash clockTimers;
engine::Weak<engine::Rect> timeBar;
std::function<void()> timeIsUp;

void arm(std::function<void()> tick) {
    clockTimers.keep(engine::performWithDelay(TICK, std::move(tick)));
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
    if (timeIsUp) timeIsUp();
}

} // namespace

void bookHomeMove() {
    points += table.model.cardsHome;
}

void resetScoring() {
    removeClockTimer();
    points = 0;
    gameClock = 0;
}

void startGameClock(engine::Group& timeBarParent, std::function<void()> timeUp) {
    removeClockTimer();
    timeIsUp = std::move(timeUp);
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
    clockTimers.cancelAll();
    timeIsUp = {};
}

std::shared_ptr<engine::Rect> challengeTimeBar() {
    return timeBar.lock();
}

int storeGameResults() {
    gamePoints = points;
    gameTime = gameClock;
    if (isChallange) return 0;
    int score = points - gameClock;
    me.points = score;
    if (score <= 0) return 0;
    info[INFO_POINTS] += score;
    updateInfo();
    return score / 100;
}

void storeChallengeScore() {
    me.status = P_GAME_OVER;
    me.hands = gameClock;
    me.bankroll = points + gameClock;
    me.send = true;
}
