#pragma once
// The way into the leaderboards from every screen that offers them.

// Goes to the leaderboard screen (fade 300 ms) with its title and board: 1 the challenge board,
// 2 the score board.
void openLeaderboard(int board);
