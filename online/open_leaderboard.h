#pragma once
// The way into the leaderboards from every screen that offers them.

// Goes to the leaderboard screen (fade 300 ms) with its title, board and score: board 1 is the
// challenge board, 2 the score board. The screen does not read the score.
void openLeaderboard(int board, int score = 0);
