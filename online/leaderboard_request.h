#pragma once
// The leaderboard page request "leaderboardSelect.php" and how its answer reads.

#include "engine/net/http.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

inline const std::string PHP_URL_SELECT_LEADERBOARD = "leaderboardSelect.php";

struct LeaderboardQuery {
    std::string player = "0"; // 0 when nobody is logged in
    int type = 1;             // 1 the top of the board, 2 around the player
    int leaderboardID = 1;    // 1 challenge ratings, 2 scores
    int score = 0;            // sent only when above 0
    std::string playerName;
    bool world = true;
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

// How an answer read.
enum class Answer { Accepted, Refused, NotJson, TransportFailure };

struct LeaderboardAnswer {
    Answer kind = Answer::TransportFailure;
    std::string code; // "e1" .. "e3" when refused
    std::vector<LeaderboardRow> rows;
};

// Reads an answer body: a refusal code, or a JSON array of rows read by position (numbers as
// JSON numbers or numeric text). Anything else is NotJson.
LeaderboardAnswer readLeaderboardAnswer(const std::string& body);

engine::HttpHandle selectLeaderboard(const LeaderboardQuery& query,
                                     std::function<void(const LeaderboardAnswer&)> onAnswer);
