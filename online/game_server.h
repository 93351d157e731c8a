#pragma once
// The game server's endpoints and the one way every request to it is sent: a POST of a
// URL-encoded form whose fields go in the order given, answered as text. Requests that act for
// the logged-in player also carry the player's session token; nothing else is added.

#include "online/answer_values.h"

#include "engine/net/http.h"

#include <functional>
#include <string>
#include <string_view>

inline const std::string PHP_URL_INSERT_GAME = "game2015.php";
inline const std::string PHP_URL_SELECT_GAME = "gameSelect2015.php";
inline const std::string PHP_URL_SCORE_GAME = "gameScoreUpdate.php";
inline const std::string PHP_URL_UPDATE_GAME_SEEN = "gameSawUpdate.php";
inline const std::string PHP_URL_SELECT_LEADERBOARD = "leaderboardSelect.php";
inline const std::string PHP_URL_ELO = "ELO.php";
inline const std::string PHP_URL_UPDATE_COINS = "coinsUpdate.php";
inline const std::string PHP_URL_CREATE_USER = "createUser.php";
inline const std::string PHP_URL_LOGIN_USER = "loginUser.php";
inline const std::string PHP_URL_CHECK_USER = "checkUser.php";
inline const std::string PHP_URL_UPDATE_COUNTRY = "updatePlayerCountry.php";
inline const std::string PHP_URL_LOGOUT = "logout.php";
inline const std::string PHP_URL_DAILY_DEAL = "dailyDeal.php";
inline const std::string PHP_URL_DAILY_RESULT = "dailyResult.php";
inline const std::string PHP_URL_DAILY_BOARD = "dailyBoard.php";

// The header in which the server hands out a session token.
inline const std::string SESSION_TOKEN_HEADER = "x-session-token";

// The address of an endpoint: the setting server_url, then the game's folder.
std::string gameServerUrl(const std::string& endpoint);

enum class Acting {
    Anonymous, // reads and account requests
    ForPlayer, // changes something of the logged-in player: sends `me.session`
};

// Sends the fields to the endpoint. `onAnswer` gets an answer only for a 2xx status, or for a
// refusal code with any status; anything else comes as a failed request (no answer). An acting
// request that the server answers 401 (the session is missing, unknown or lapsed) runs the
// session-refused handler before `onAnswer`.
engine::HttpHandle postGameServer(const std::string& endpoint, const engine::FormFields& fields,
                                  Acting acting, engine::HttpCallback onAnswer);

// What a refused session does to the player; set once at start-up (the account client logs out).
void setSessionRefusedHandler(std::function<void()> handler);

// The alerts the screens show for the server's answers: "Error (e4)" with "Please try again.",
// and the answer that should have been JSON and was not.
void alertRefusal(const std::string& code);
void alertServerDown();
