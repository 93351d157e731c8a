#include "online/profile_requests.h"

#include "online/answer_values.h"

RatingAnswer readRatingAnswer(const std::string& body) {
    RatingAnswer answer;
    if (body == "e1") {
        answer.kind = Answer::Refused;
        answer.code = body;
        return answer;
    }
    answer.kind = Answer::NotJson;
    auto json = parseAnswer(body);
    if (!json.is_array()) return answer;
    if (json.empty()) {
        answer.kind = Answer::Accepted;
        return answer;
    }
    const auto& row = json[0];
    auto rating = answerInt(elementAt(row, 1));
    auto wins = answerInt(elementAt(row, 2));
    auto losses = answerInt(elementAt(row, 3));
    auto ties = answerInt(elementAt(row, 4));
    if (!rating || !wins || !losses || !ties) return answer;
    answer.kind = Answer::Accepted;
    answer.rating = *rating;
    answer.wins = *wins;
    answer.losses = *losses;
    answer.ties = *ties;
    answer.promoCoins = answerInt(elementAt(row, 7)).value_or(0);
    return answer;
}

void requestRating(const std::string& playerID, std::function<void(const RatingAnswer&)> onAnswer) {
    postGameServer(PHP_URL_ELO, {{"id", playerID}}, Acting::Anonymous,
                   [onAnswer = std::move(onAnswer)](const engine::HttpResponse& response) {
                       onAnswer(response.failed() ? RatingAnswer{}
                                                  : readRatingAnswer(response.body));
                   });
}

CoinsAnswer readCoinsAnswer(const std::string& body) {
    return {isOkAnswer(body) ? Answer::Accepted : Answer::Refused, body};
}

void collectPromoCoins(const std::string& playerID,
                       std::function<void(const CoinsAnswer&)> onAnswer) {
    postGameServer(PHP_URL_UPDATE_COINS, {{"playerID", playerID}}, Acting::ForPlayer,
                   [onAnswer = std::move(onAnswer)](const engine::HttpResponse& response) {
                       onAnswer(response.failed() ? CoinsAnswer{} : readCoinsAnswer(response.body));
                   });
}
