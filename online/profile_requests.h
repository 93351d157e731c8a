#pragma once
// The player profile's requests: the rating record "ELO.php" and the collection of promotional
// coins "coinsUpdate.php".

#include <functional>
#include <string>

inline const std::string PHP_URL_ELO = "ELO.php";
inline const std::string PHP_URL_UPDATE_COINS = "coinsUpdate.php";

// How an answer read.
enum class Answer {
    Accepted,         // the answer the request hoped for ("OK", or JSON of the expected shape)
    Refused,          // a refusal code, or other text where "OK" was expected
    NotJson,          // text where JSON was expected: the server counts as down
    TransportFailure, // no answer came
};

// Refused with "e1"; NotJson for an answer that is neither "[]" nor an array whose first row
// reads. "[]" is a player without a record yet: the defaults below.
struct RatingAnswer {
    Answer kind = Answer::TransportFailure;
    std::string code;
    int rating = 1500;
    int wins = 0, losses = 0, ties = 0;
    int promoCoins = 0; // above 0: coins wait to be collected
};
RatingAnswer readRatingAnswer(const std::string& body);
void requestRating(const std::string& playerID, std::function<void(const RatingAnswer&)> onAnswer);

// Accepted when the coins were handed over ("OK", trimmed); otherwise Refused with the answer
// text in `message`, which the profile shows as the error.
struct CoinsAnswer {
    Answer kind = Answer::TransportFailure;
    std::string message;
};
CoinsAnswer readCoinsAnswer(const std::string& body);
void collectPromoCoins(const std::string& playerID,
                       std::function<void(const CoinsAnswer&)> onAnswer);
