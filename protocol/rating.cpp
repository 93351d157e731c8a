/*
 * Computes the Elo change and checks results with plain arithmetic, keeping no state.
 */
#include "protocol/rating.h"

#include <cmath>

namespace protocol {

namespace {

bool isPointsTotal(long long points) {
    // Starting at k = 0 admits a total of 0; 6 passes as 1 + 2 + 3, while 5 matches no k.
    for (long long k = 0; k <= CARDS_IN_DECK; ++k)
        if (k * (k + 1) / 2 == points) return true;
    return false;
}

} // namespace

int calcELO(double result, int ownRating, int opponentRating) {
    // A win at 1500 against 1900 was expected at 1/11, so the change is 16 * 10/11 = 14.5, rounded
    // to 15.
    double expected =
        1.0 / (1.0 + std::pow(10.0, static_cast<double>(opponentRating - ownRating) / ELO_SCALE));
    double change = ELO_K * (result - expected);
    return static_cast<int>(std::floor(change + 0.5));
}

bool isReachableResult(long long score, long long timeBonus) {
    if (timeBonus < 0 || timeBonus > CHALLENGE_SECONDS) return false;
    // A bonus of 120 goes with a score of exactly 1378 + 120 = 1498.
    if (timeBonus > 0) return score == WON_GAME_POINTS + timeBonus;
    if (score >= WON_GAME_POINTS && score <= WON_GAME_POINTS + CHALLENGE_SECONDS) return true;
    return isPointsTotal(score);
}

} // namespace protocol
