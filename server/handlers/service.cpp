#include "server/handlers/service.h"

#include "server/log.h"

namespace server {

Answer okAnswer() {
    return {200, "OK"};
}

Answer jsonAnswer(const nlohmann::json& value) {
    // Invalid UTF-8 in a value is replaced; by default dump would throw on it.
    return {200, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

Answer refusalAnswer(protocol::Refusal refusal) {
    // Except for BadRequest, refusals built here go out with status 200, so a client has to read
    // the code in the body.
    int status = refusal == protocol::Refusal::BadRequest ? 400 : 200;
    return {status, protocol::refusalCode(refusal)};
}

Answer unavailableAnswer(const std::string& failure) {
    logLine("store failure: " + failure);
    return {503, protocol::refusalCode(protocol::Refusal::Unavailable)};
}

const std::vector<Endpoint>& endpoints() {
    static const std::vector<Endpoint> all = {
        {"/BrindleSolitaire/php/game2015.php", startChallenge, "player"},
        {"/BrindleSolitaire/php/gameSelect2015.php", listGames},
        {"/BrindleSolitaire/php/gameScoreUpdate.php", reportResult, "playerID"},
        {"/BrindleSolitaire/php/gameSawUpdate.php", markSeen, "playerID"},
        // Reading a page is open; uploading points acts for the player.
        {"/BrindleSolitaire/php/leaderboardSelect.php", readLeaderboard, "player", "score"},
        {"/BrindleSolitaire/php/ELO.php", readRating},
        {"/BrindleSolitaire/php/coinsUpdate.php", collectCoins, "playerID"},
        {"/BrindleSolitaire/php/createUser.php", createUser},
        {"/BrindleSolitaire/php/loginUser.php", loginUser},
        {"/BrindleSolitaire/php/checkUser.php", checkUser},
        {"/BrindleSolitaire/php/updatePlayerCountry.php", updateCountry, "id"},
        {"/BrindleSolitaire/php/logout.php", logout, "playerID"},
        {"/BrindleSolitaire/php/dailyDeal.php", readDailyDeal},
        {"/BrindleSolitaire/php/dailyResult.php", reportDailyResult, "playerID"},
        {"/BrindleSolitaire/php/dailyBoard.php", readDailyBoard},
        {"/ourGames/ourGames3.php", listPromotedGames},
    };
    return all;
}

} // namespace server
