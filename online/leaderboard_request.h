#pragma once
// The leaderboard page request "leaderboardSelect.php" ("dailyBoard.php" for the day's board) and
// how its answer reads. A request that uploads points acts for the player; a plain page read does
// not.

#include "online/game_server.h"

#include <functional>
#include <string>
#include <vector>

struct LeaderboardQuery {
    std::string player = "0"; // 0 when nobody is logged in
    int type = 1;             // 1 the top of the board, 2 around the player
    int leaderboardID = 1;    // 1 challenge ratings, 2 scores, 3 the day's deal
    int score = 0;            // points to upload; sent only when above 0 (not to the day's)
    std::string playerName;   // empty when nobody is logged in
    bool world = true;        // false: players of the player's country
};

// One row as answered; `fbID` is "NULL", "0" or a Facebook id, an absent `country` is 197.
struct LeaderboardRow {
    long long no = 0;
    std::string name;
    long long value = 0;
    std::string id;
    std::string fbID = "NULL";
    int country = 197;
};

// Refused with "e1".."e3" (and "e4" for an upload without the player's session); NotJson for
// anything that is not an array of rows. Accepted means the uploaded points were taken.
struct LeaderboardAnswer {
    Answer kind = Answer::TransportFailure;
    std::string code;
    std::vector<LeaderboardRow> rows;
};

LeaderboardAnswer readLeaderboardAnswer(const std::string& body);

engine::HttpHandle selectLeaderboard(const LeaderboardQuery& query,
                                     std::function<void(const LeaderboardAnswer&)> onAnswer);
