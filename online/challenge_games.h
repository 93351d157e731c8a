#pragma once
// The player's challenge games as the lobby reads them from the game list answer, the opponent
// the next start asks not to be matched with, the state word of a listed game, and the two result
// rows (`tempResult`) the lobby hands to the result screen.

#include "app/globals.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

constexpr int GAME_WAITING = 0;
constexpr int GAME_FINISHED = 9;
constexpr int WON = 1;
constexpr int DRAW = 3;
// Status 1, 2 or 3: the server closed the game because a player dropped out.
bool isDisconnectedStatus(int status);

// One row of the game list. Numbers that do not read are absent; ids are kept as received.
struct ChallengeGame {
    nlohmann::json gameID;
    std::string opponent; // "???" when empty, absent or waiting
    int status = GAME_WAITING;
    std::string matchDate;
    int saw = 0;
    std::optional<double> ELO; // the joiner's rating change; the host's is its negation
    std::optional<double> myScore, myHands, myELO;
    std::optional<double> opponentScore, opponentHands, opponentELO;
    int meWon = 0;
    int isHost = 0;
    nlohmann::json opponentCountry; // null when absent
    nlohmann::json opponentFB_id;
    nlohmann::json opponentID;
    int counter = 0; // games against the same opponent, for the repeat-opponent rule
};

// The games of a list answer in its order, or none when the answer is not an array of rows.
std::optional<std::vector<ChallengeGame>> readChallengeGames(const nlohmann::json& answer);

// The opponent id the next start avoids, "" for none: the opponent of the first three games with
// a known opponent when they are all the same one, else one met in more than half of those games.
std::string avoidedOpponent(std::vector<ChallengeGame>& games);

// The lobby's word for a game's state, its colour (0-255 components), whether it pulses, and the
// opponent name the row shows.
struct StateWord {
    std::string word;
    int r = 255, g = 255, b = 255;
    bool pulses = false;
};
StateWord stateWord(const ChallengeGame& game);
std::string shownOpponent(const ChallengeGame& game);

// An id, a country or another value taken as received, as the text it stands for ("" when
// absent); whole numbers without a fraction.
std::string textOf(const nlohmann::json& value);

// The result rows of one game: "rows" [player, opponent], "opponentCountry", "opponentFB_id".
nlohmann::json makeTempResult(const ChallengeGame& game, const Player& player);
