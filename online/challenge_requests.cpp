/*
 * Sends the challenge screens' requests as form posts, each built from the same base address and
 * the endpoint's file name. The list and start requests hand their answer to the caller's
 * callback.
 */
#include "online/challenge_requests.h"

#include "app/config.h"

namespace {

const std::string GAME_FOLDER = "BrindleSolitaire/php/";

} // namespace

std::string gameServerUrl(const std::string& endpoint) {
    std::string base = config.get("server_url");
    // The slash is added only when missing, so the setting works with or without it; an empty
    // setting leaves a relative address.
    if (!base.empty() && base.back() != '/') base += '/';
    return base + GAME_FOLDER + endpoint;
}

void requestGameList(const std::string& playerID, engine::HttpCallback onAnswer) {
    engine::httpPostForm(gameServerUrl(PHP_URL_SELECT_GAME), {{"player", playerID}},
                         std::move(onAnswer));
}

void requestInsertGame(const std::string& playerID, const std::string& playerName,
                       const std::string& deck, const std::string& oppNot,
                       engine::HttpCallback onAnswer) {
    engine::httpPostForm(
        gameServerUrl(PHP_URL_INSERT_GAME),
        {{"player", playerID}, {"playerName", playerName}, {"deck", deck}, {"oppNot", oppNot}},
        std::move(onAnswer));
}

void sendGameSeen(const std::string& playerID, const std::string& gameID) {
    // The empty callback drops the answer, so a failed mark goes unnoticed by the caller.
    engine::httpPostForm(gameServerUrl(PHP_URL_UPDATE_GAME_SEEN),
                         {{"playerID", playerID}, {"id", gameID}},
                         [](const engine::HttpResponse&) {});
}
