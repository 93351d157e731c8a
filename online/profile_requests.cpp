/*
 * Posts the profile's two form requests and turns each raw answer into a small result struct for
 * the caller's callback. The readers are separate from the sending, so they work on a body alone.
 * A failed transfer or a status of 500 and above skips them, and the callback gets a default-built
 * answer, whose kind is TransportFailure.
 */
#include "online/profile_requests.h"

#include "app/screen_kit.h"
#include "online/challenge_requests.h"

#include "engine/net/http.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace {

// A whole number sent as a JSON number or as numeric text.
std::optional<int> wholeNumber(const nlohmann::json& row, size_t position) {
    // `position` counts from 1, so callers must not pass 0; a row too short for it gives no value.
    if (!row.is_array() || row.size() < position) return std::nullopt;
    const auto& value = row[position - 1];
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        size_t used = 0;
        try {
            number = std::stod(text, &used);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        // std::stod stops at the first character it can't use, so "12abc" would pass as 12 without
        // this check.
        if (used != text.size()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // The 2e9 limit keeps the cast below within the range of a 32-bit int.
    if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 2e9)
        return std::nullopt;
    return static_cast<int>(number);
}

bool answered(const engine::HttpResponse& response) {
    // A status such as 404 still counts as an answer, and its body goes to the reader.
    return !response.failed() && response.status < 500;
}

} // namespace

RatingAnswer readRatingAnswer(const std::string& body) {
    RatingAnswer answer;
    if (body == "e1") {
        answer.kind = Answer::Refused;
        answer.code = body;
        return answer;
    }
    answer.kind = Answer::NotJson;
    // With exceptions turned off, broken JSON gives a discarded value, which fails the array test
    // and leaves NotJson.
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_array()) return answer;
    if (json.empty()) {
        answer.kind = Answer::Accepted;
        return answer;
    }
    const auto& row = json[0];
    auto rating = wholeNumber(row, 1), wins = wholeNumber(row, 2), losses = wholeNumber(row, 3),
         ties = wholeNumber(row, 4);
    // The first four columns are required together, so a partly readable row never mixes with the
    // defaults.
    if (!rating || !wins || !losses || !ties) return answer;
    answer.kind = Answer::Accepted;
    answer.rating = *rating;
    answer.wins = *wins;
    answer.losses = *losses;
    answer.ties = *ties;
    // The seventh column is optional: missing or unreadable, it counts as no coins.
    answer.promoCoins = wholeNumber(row, 7).value_or(0);
    return answer;
}

void requestRating(const std::string& playerID, std::function<void(const RatingAnswer&)> onAnswer) {
    engine::httpPostForm(gameServerUrl(PHP_URL_ELO), {{"id", playerID}},
                         [onAnswer = std::move(onAnswer)](const engine::HttpResponse& response) {
                             onAnswer(answered(response) ? readRatingAnswer(response.body)
                                                         : RatingAnswer{});
                         });
}

CoinsAnswer readCoinsAnswer(const std::string& body) {
    // Trimming serves the comparison alone; the message keeps the body as it came.
    return {trim(body) == "OK" ? Answer::Accepted : Answer::Refused, body};
}

void collectPromoCoins(const std::string& playerID,
                       std::function<void(const CoinsAnswer&)> onAnswer) {
    engine::httpPostForm(gameServerUrl(PHP_URL_UPDATE_COINS), {{"playerID", playerID}},
                         [onAnswer = std::move(onAnswer)](const engine::HttpResponse& response) {
                             onAnswer(answered(response) ? readCoinsAnswer(response.body)
                                                         : CoinsAnswer{});
                         });
}
