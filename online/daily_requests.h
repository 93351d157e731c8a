#pragma once
// The day's deal on the game server: "dailyDeal.php" names it, "dailyResult.php" takes a player's
// first finished game of it (acting for the player). Results wait in the database until the
// server has taken them, so a game played offline or cut short by a crash is sent later.

#include "online/game_server.h"

#include <functional>
#include <string>

// The server's UTC date and its deal; Refused with a code, NotJson for anything that is not an
// object with a date (YYYY-MM-DD) and a classic deal number.
struct DailyDealAnswer {
    Answer kind = Answer::TransportFailure;
    std::string code;
    std::string date;
    int dealNumber = 0;
};

DailyDealAnswer readDailyDealAnswer(const std::string& body);

// Asks for the day's deal; an accepted answer is remembered in the database for offline play.
engine::HttpHandle fetchDailyDeal(std::function<void(const DailyDealAnswer&)> onAnswer);

// Sends, silently and oldest first, every kept daily result of the logged-in player; results of
// other players wait until they log in again. A result the server takes, or refuses for good (a
// day that is over, a second result of the day, an unknown player, a malformed field), is done
// with; on any other answer, or without one, the rest wait for the next call. One run at a time:
// a call while one runs waits for it and then sends what is left. `finished` runs once the
// results are sent or the sending has stopped (also when there was nothing to send).
void sendDailyResults(std::function<void()> finished = {});
