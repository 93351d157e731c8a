#pragma once
// The result of a challenge game that the game server has not yet accepted, kept in the table
// ONLINEGAME until the server takes it.

#include <cstdint>
#include <string>
#include <vector>

struct OfflineGame {
    std::int64_t gameID = 0;
    std::string playerID;
    int score = 0;
    int hands = 0;
    bool isHost = false;
    int status = 0;
};

// The number of stored results.
int offlineGameExists();
// Every stored result, oldest first; empty when none is stored.
std::vector<OfflineGame> getOfflineGame();
void insertOfflineGame(std::int64_t gameID, const std::string& playerID, int score, int hands,
                       bool isHost, int status);
void updateOfflineGame(std::int64_t gameID, int score, int hands);
// Deletes the stored result of that game only: the others still wait for the server.
void deleteOfflineGame(std::int64_t gameID);
