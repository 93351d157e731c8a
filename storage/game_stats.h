#pragma once
// Each player's record of quick games on this device: games played and won, the winning
// streaks, the best score and the fastest win, and the best result of every numbered deal
// played. Kept in tables of their own, made on first use, so an older database keeps all it has.

#include <optional>
#include <string>
#include <vector>

// How one quick game ended.
struct QuickGameResult {
    bool won = false;
    int score = 0;   // points less seconds, as the result screen shows it
    int seconds = 0; // the game's clock at its end
    int deal = 0;    // the deal's number, 0 for none
};

struct GameStats {
    int played = 0;
    int won = 0;
    int streak = 0; // wins in a row up to the last game
    int longestStreak = 0;
    std::optional<int> bestScore;
    std::optional<int> fastestWin; // seconds
    // Won games as a whole percentage of those played, rounded down; 0 before the first.
    int winRate() const { return played ? won * 100 / played : 0; }
    bool operator==(const GameStats&) const = default;
};

// The best a numbered deal came to.
struct DealBest {
    int deal = 0;
    bool won = false; // ever
    int bestScore = 0;
    bool operator==(const DealBest&) const = default;
};

// The record after one more game.
GameStats withGame(GameStats stats, const QuickGameResult& result);

// The player's record; empty when none is kept (or the database cannot be read).
GameStats loadGameStats(const std::string& playerID);
// The player's numbered deals, by number.
std::vector<DealBest> loadDealBests(const std::string& playerID);
// Adds a game to the player's record, all of it or nothing; false when it could not be stored.
bool recordQuickGame(const std::string& playerID, const QuickGameResult& result);
// Forgets the player's record and deals; false when it could not be stored.
bool resetGameStats(const std::string& playerID);
