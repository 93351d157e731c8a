#pragma once
// Challenge results on their way to the game server.

#include <cstdint>
#include <string>

// Sends one result to "gameScoreUpdate.php". `storeFirst` writes the score and time bonus into
// the stored offline game before anything is sent. On "OK" the stored game is deleted and, unless
// `silent`, a player still on the main menu goes to the lobby; any other answer or a transport
// failure keeps it and, unless `silent`, is shown in an alert. Without a connection nothing is
// sent.
void scoreGame(std::int64_t gameID, int score, int timeBonus, const std::string& playerID,
               bool silent, bool storeFirst);
// Resends a challenge result that the game server has not accepted yet.
void checkOfflineGames();
