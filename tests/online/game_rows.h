#pragma once
// Game list rows as the game server answers them, for the challenge screens' tests.

#include <nlohmann/json.hpp>

#include <string>

struct GameRow {
    int gameID = 7;
    std::string opponent = "bob";
    int status = 9;
    int saw = 0;
    int ELO = 8; // the joiner's change
    int myScore = 1500, myHands = 122, myELO = 1500;
    int opponentScore = 300, opponentHands = 0, opponentELO = 1500;
    int meWon = 1, isHost = 0;
    nlohmann::json opponentCountry = 44;
    nlohmann::json opponentFB_id = "NULL";
    nlohmann::json opponentID = "1002";
    std::string matchDate = "2026-12-24 20:15:00";

    nlohmann::json json() const {
        return {gameID,      opponent, status,  "1001",          matchDate,     saw,
                ELO,         myScore,  myHands, myELO,           opponentScore, opponentHands,
                opponentELO, meWon,    isHost,  opponentCountry, opponentFB_id, opponentID};
    }
};
