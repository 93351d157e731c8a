#pragma once
// Challenge results on their way to the game server. A result lives in the offline-game record
// from the start of its game until the server accepts it, so that neither a lost connection nor a
// crash loses it.

#include <cstdint>
#include <string>

// Sends one result to "gameScoreUpdate.php" (acting for the player). `storeFirst` writes the
// score and time bonus into the game's record before anything is sent. On "OK" the record of
// that game is deleted and, unless `silent`, a player still on the main menu goes to the lobby;
// any other answer or a transport failure is, unless `silent`, shown in an alert and keeps the
// record, except a refusal no resend could change (malformed, unknown game, impossible result, a
// game closed or not the player's), which drops it with a console line. Without a connection
// nothing is sent.
void scoreGame(std::int64_t gameID, int score, int timeBonus, const std::string& playerID,
               bool silent, bool storeFirst);

// Resends, silently and oldest first, every stored result of the logged-in player with a time
// bonus of 0; results of other players wait until they log in again. One resend at a time: a call
// while one runs does nothing.
void checkOfflineGames();
