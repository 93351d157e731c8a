#include "online/challenge_requests.h"

#include "online/answer_values.h"

#include "protocol/refusal.h"

#include <variant>

namespace {

// A refusal code of the body as it stands, untrimmed: "e4" and nothing else.
bool readRefusal(const std::string& body, std::string& code) {
    if (!protocol::parseRefusal(body)) return false;
    code = body;
    return true;
}

} // namespace

InsertGameAnswer readInsertGameAnswer(const std::string& body) {
    InsertGameAnswer answer;
    answer.kind = Answer::Refused;
    if (readRefusal(body, answer.code)) return answer;
    answer.code = "e0";
    auto json = parseAnswer(body);
    auto isHost = answerInt(elementAt(json, 1));
    auto gameID = answerInt(elementAt(json, 2));
    if (!isHost || !gameID) return answer;
    if (*isHost != 1) {
        const auto& deal = elementAt(json, 3);
        if (!deal.is_string()) return answer;
        auto deck = protocol::decodeDeck(deal.get<std::string>());
        if (!std::holds_alternative<protocol::Deck>(deck)) return answer;
        answer.hostDeck = std::get<protocol::Deck>(deck);
    }
    answer.kind = Answer::Accepted;
    answer.code.clear();
    answer.isHost = *isHost == 1;
    answer.gameID = *gameID;
    return answer;
}

void requestInsertGame(const std::string& playerID, const std::string& playerName,
                       const std::string& deck, const std::string& oppNot,
                       std::function<void(const InsertGameAnswer&)> onAnswer) {
    postGameServer(
        PHP_URL_INSERT_GAME,
        {{"player", playerID}, {"playerName", playerName}, {"deck", deck}, {"oppNot", oppNot}},
        Acting::ForPlayer, [onAnswer = std::move(onAnswer)](const engine::HttpResponse& response) {
            onAnswer(response.failed() ? InsertGameAnswer{} : readInsertGameAnswer(response.body));
        });
}

GameListAnswer readGameListAnswer(const std::string& body) {
    GameListAnswer answer;
    if (body == "e1") {
        answer.kind = Answer::Refused;
        answer.code = body;
        return answer;
    }
    auto json = parseAnswer(body);
    if (!json.is_array()) {
        answer.kind = Answer::NotJson;
        return answer;
    }
    answer.kind = Answer::Accepted;
    answer.rows = std::move(json);
    return answer;
}

void requestGameList(const std::string& playerID,
                     std::function<void(const GameListAnswer&)> onAnswer) {
    postGameServer(PHP_URL_SELECT_GAME, {{"player", playerID}}, Acting::Anonymous,
                   [onAnswer = std::move(onAnswer)](const engine::HttpResponse& response) {
                       onAnswer(response.failed() ? GameListAnswer{}
                                                  : readGameListAnswer(response.body));
                   });
}

void sendGameSeen(const std::string& playerID, const std::string& gameID) {
    postGameServer(PHP_URL_UPDATE_GAME_SEEN, {{"playerID", playerID}, {"id", gameID}},
                   Acting::ForPlayer, {});
}
