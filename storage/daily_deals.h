#pragma once
// The day's deal as the game server last named it, and each player's first finished game of a
// day's deal, kept until the server has taken it. Kept in tables of their own, made on first use,
// so that a result survives a crash or a lost connection and an older database loses nothing.

#include <optional>
#include <string>
#include <vector>

// One player's first finished game of a day's deal.
struct DailyResult {
    std::string playerID;
    std::string date; // the server's UTC date, YYYY-MM-DD
    int dealNumber = 0;
    int points = 0;
    int seconds = 0;
    bool operator==(const DailyResult&) const = default;
};

// Remembers the deal the server named for `date`; an earlier day's is forgotten.
void keepDailyDeal(const std::string& date, int dealNumber);
// The deal remembered for `date`, if the server has named one.
std::optional<int> keptDailyDeal(const std::string& date);

// Keeps the result unless the player has one of that day already (the first one stands); true
// when it was kept.
bool keepDailyResult(const DailyResult& result);
// The results the server has still to take, oldest first.
std::vector<DailyResult> pendingDailyResults();

enum class DailyResultState {
    None,    // no result of that day
    Waiting, // kept, the server has still to take it
    Taken,   // on the server's board
    Refused, // refused for good by the server
};
// The server has taken the result of that player and day, or refused it for good. The results of
// days before it are forgotten.
void settleDailyResult(const std::string& playerID, const std::string& date, bool taken);
DailyResultState dailyResultState(const std::string& playerID, const std::string& date);
