#pragma once
// The daily deal on the player's side: fetching the day's deal, playing it as a quick game with
// the clock counting up and without undo, and the player's first finished game of the day kept
// and sent to the day's board. The game screen asks for it by two scene parameters.

#include "engine/display/display.h"

#include <string>

inline const std::string DAILY_DEAL = "DAILY DEAL";
// The scene parameters of a game of the day's deal: the server's date and the deal's number.
inline const std::string PARAM_DAILY_DATE = "dailyDate";
inline const std::string PARAM_DAILY_DEAL = "dailyDeal";

// What the player is told when the day's deal cannot be had: no connection and no deal of today
// heard before.
inline const std::string DAILY_NEEDS_SERVER =
    "The daily deal comes from the game server.\nConnect once today to play it.";

// Asks the server for the day's deal and plays it. Without an answer the deal heard earlier the
// same day is played; without one either, a message box says why.
void playDailyDeal();

// What the main menu does for the day's deal on every visit: sends the results kept while the
// server could not be reached, and learns the day's deal once a day, so that it can be played
// offline later that day.
void catchUpDailyDeal();

// A game of the day's deal has ended with these points and seconds: the player's first of that
// day is kept and sent to the board; a later one, or one without a login, is not.
void finishDailyGame(const std::string& date, int dealNumber, int points, int seconds);

// What became of the last daily game, as the result screen tells it in a line centred at (x, y)
// at most `room` wide; it follows the sending.
void addDailyResultCaption(engine::Group& screen, double x, double y, double room);
