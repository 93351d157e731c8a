#pragma once
// Resends a challenge result that the game server has not accepted yet.

void checkOfflineGames();
