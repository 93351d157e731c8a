#pragma once
// The way into the leaderboards from every screen that offers them.

#include <optional>

constexpr int CHALLENGE_BOARD = 1, SCORE_BOARD = 2, DAILY_BOARD = 3;

// Goes to the leaderboard screen (fade 300 ms) with its title, board and score: board 1 is the
// challenge board, 2 the score board, 3 the board of the day's deal. The screen does not read
// the score.
void openLeaderboard(int board, int score = 0);

// The Global.actionAfterLogin that leads to a board once the player has logged in, and the board
// such an action leads to (none for the lobby's).
int loginActionFor(int board);
std::optional<int> boardAfterLogin(int action);
