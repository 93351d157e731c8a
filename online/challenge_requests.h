#pragma once
// The challenge requests of the lobby and the result screen: starting a challenge, the player's
// game list and the seen mark.

#include "online/game_server.h"

#include "protocol/deck_text.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

// "game2015.php". Refused with the server's code "e1".."e6", or with "e0" when the answer does
// not hold two numbers or a joined game comes without a valid deal of the host's.
struct InsertGameAnswer {
    Answer kind = Answer::TransportFailure;
    std::string code;
    bool isHost = false;
    int gameID = 0;
    protocol::Deck hostDeck{}; // when joined: the deal to play, which replaces `cardPile`
};
InsertGameAnswer readInsertGameAnswer(const std::string& body);
// Acts for the player. `oppNot` is the opponent not to be matched with, or empty.
void requestInsertGame(const std::string& playerID, const std::string& playerName,
                       const std::string& deck, const std::string& oppNot,
                       std::function<void(const InsertGameAnswer&)> onAnswer);

// "gameSelect2015.php". Accepted with `rows` a JSON array (possibly empty) whose entries the
// lobby reads as game records; refused with "e1"; NotJson for anything that is not an array.
struct GameListAnswer {
    Answer kind = Answer::TransportFailure;
    std::string code;
    nlohmann::json rows = nlohmann::json::array();
};
GameListAnswer readGameListAnswer(const std::string& body);
void requestGameList(const std::string& playerID,
                     std::function<void(const GameListAnswer&)> onAnswer);

// "gameSawUpdate.php": acts for the player; the answer is not read.
void sendGameSeen(const std::string& playerID, const std::string& gameID);
