#pragma once
// Points and the clock of one game, and what they come to when it ends.

#include "engine/anim/stash.h"
#include "engine/display/display.h"

#include <functional>
#include <memory>

constexpr int CHALLENGE_SECONDS = 300;

class Scoring {
  public:
    int points = 0;
    // Quick game: seconds since the deal was done. Challenge: seconds left, 300 down to 0.
    int gameClock = 0;

    // The `cardsHome`-th card went home: points + cardsHome.
    void bookHomeMove(int cardsHome);
    // Fresh points and clock for a new game.
    void reset();
    // Starts the clock when the deal is done: counting up in a quick game; in a challenge
    // counting down from 300 with the time bar (put into `timeBarParent`) and the last ten
    // seconds' heartbeat, and `timeUp` at 0.
    void startGameClock(engine::Group& timeBarParent, std::function<void()> timeUp);
    // Stops the clock.
    void removeClockTimer();
    // The challenge time bar, while there is one.
    std::shared_ptr<engine::Rect> challengeTimeBar() const { return timeBar_.lock(); }
    // Puts the time bar along the bottom edge of the screen as it is now (after a resize too).
    void placeTimeBar();

    // The results of the game as the game screen is left: gamePoints and gameTime, and in a
    // quick game me.points and the points not yet sent to the score leaderboard. Answers the
    // coins the quick game earned, for the screen to pay out.
    int storeGameResults() const;
    // The challenge score as a challenge ends, waiting to be sent: the seconds left, and points
    // plus the seconds left.
    void storeChallengeScore() const;

  private:
    void arm(void (Scoring::*tick)());
    void countUp();
    void countDown();
    void showSecondsLeft();

    engine::Stash clockTimers_;
    engine::Weak<engine::Rect> timeBar_;
    std::function<void()> timeUp_;
};
