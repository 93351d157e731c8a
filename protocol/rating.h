#pragma once
// The challenge rules client and server must agree on: the Elo rating change and which results a
// challenge game can produce.

namespace protocol {

constexpr int START_RATING = 1500;
constexpr int ELO_K = 16;
constexpr int ELO_SCALE = 400;
// Rating points a player loses for not reporting a result of a joined game in time.
constexpr int DISCONNECT_PENALTY = 20;

constexpr int CHALLENGE_SECONDS = 300; // the countdown, and so the largest time bonus
constexpr int CARDS_IN_DECK = 52;
constexpr int WON_GAME_POINTS = CARDS_IN_DECK * (CARDS_IN_DECK + 1) / 2; // 1378

// The rating change for a player with `ownRating` against `opponentRating`, where `result` is the
// outcome for that player (1 win, 0.5 draw, 0 loss), rounded half up to a whole number.
int calcELO(double result, int ownRating, int opponentRating);

// Whether a challenge game can end with this score (points plus time bonus) and time bonus.
// Points are 1 + 2 + ... + k for the k cards sent home; only a won game keeps a time bonus. A
// result resent after a restart carries the bonus inside the score with a time bonus of 0.
bool isReachableResult(long long score, long long timeBonus);

} // namespace protocol
