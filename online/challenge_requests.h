#pragma once
// The game-server requests of the challenge screens: the game list, the start of a challenge and
// the seen mark. Each is a form post to an endpoint under the server's base URL; its answer comes
// back as an event on the main thread.

#include "engine/net/http.h"

#include <string>

inline const std::string PHP_URL_INSERT_GAME = "game2015.php";
inline const std::string PHP_URL_SELECT_GAME = "gameSelect2015.php";
inline const std::string PHP_URL_UPDATE_GAME_SEEN = "gameSawUpdate.php";

// The address of an endpoint: the setting server_url, then the game's folder.
std::string gameServerUrl(const std::string& endpoint);

void requestGameList(const std::string& playerID, engine::HttpCallback onAnswer);
void requestInsertGame(const std::string& playerID, const std::string& playerName,
                       const std::string& deck, const std::string& oppNot,
                       engine::HttpCallback onAnswer);
// The answer is not read.
void sendGameSeen(const std::string& playerID, const std::string& gameID);
