#include "game/scoring.h"

#include "app/constants.h"
#include "app/globals.h"
#include "game/layout.h"
#include "game/play_sounds.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include <cmath>

namespace {

constexpr engine::Millis TICK = 1000;
constexpr int HEARTBEAT_FROM = 10;

} // namespace

void Scoring::arm(void (Scoring::*tick)()) {
    clockTimers_.keep(engine::performWithDelay(TICK, [this, tick] { (this->*tick)(); }));
}

void Scoring::countUp() {
    ++gameClock;
    arm(&Scoring::countUp);
}

void Scoring::showSecondsLeft() {
    if (auto bar = timeBar_.lock()) {
        const double fullWidth = Global.screenWidth + 2 * Global.visakX;
        bar->width = std::round(fullWidth * gameClock / CHALLENGE_SECONDS * 10) / 10;
    }
}

void Scoring::placeTimeBar() {
    auto bar = timeBar_.lock();
    if (!bar) return;
    engine::Point anchor = timeBarAnchor();
    bar->x = anchor.x;
    bar->y = anchor.y;
    showSecondsLeft();
}

void Scoring::countDown() {
    --gameClock;
    showSecondsLeft();
    // The heartbeat sounds at 10 down to 1; at 0 no timer is set and timeUp_ is called instead.
    if (gameClock > 0) {
        arm(&Scoring::countDown);
        if (gameClock <= HEARTBEAT_FROM) playGameSound(GameSound::HeartBeat);
        return;
    }
    if (timeUp_) timeUp_();
}

// The first three cards home bring 1 + 2 + 3 = 6 points.
void Scoring::bookHomeMove(int cardsHome) {
    points += cardsHome;
}

void Scoring::reset() {
    removeClockTimer();
    points = 0;
    gameClock = 0;
}

void Scoring::startGameClock(engine::Group& timeBarParent, std::function<void()> timeUp) {
    removeClockTimer();
    timeUp_ = std::move(timeUp);
    if (!isChallange) {
        gameClock = 0;
        arm(&Scoring::countUp);
        return;
    }
    gameClock = CHALLENGE_SECONDS;
    auto bar = timeBarParent.add<engine::Rect>(Global.screenWidth, 6);
    bar->setAnchor(1, 1);
    bar->fill = {1, 0, 0, 220 / 255.0};
    timeBar_ = bar;
    placeTimeBar();
    arm(&Scoring::countDown);
}

void Scoring::removeClockTimer() {
    clockTimers_.cancelAll();
    timeUp_ = {};
}

int Scoring::storeGameResults() const {
    gamePoints = points;
    gameTime = gameClock;
    if (isChallange) return 0;
    // 1378 points after 178 seconds make 1200, which pays 12 coins. A second call would add the
    // score to info again.
    int score = points - gameClock;
    me.points = score;
    if (score <= 0) return 0;
    info[INFO_POINTS] += score;
    updateInfo();
    return score / 100;
}

void Scoring::storeChallengeScore() const {
    me.status = P_GAME_OVER;
    // `hands` carries the seconds left and `bankroll` the total.
    me.hands = gameClock;
    me.bankroll = points + gameClock;
    me.send = true;
}
