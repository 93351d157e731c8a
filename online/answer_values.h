#pragma once
// How the game server's answers read: "OK" once trimmed, and the elements of its JSON rows, read
// by position (from 1) as the server may send them: numbers as JSON numbers or as numeric text,
// ids and other values taken as received. No I/O, so that every reader can be fuzzed alone.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// How an answer read: what the caller shows for each is said where the request is declared.
enum class Answer {
    Accepted,         // the answer the request hoped for ("OK", or JSON of the expected shape)
    Refused,          // a refusal code, or other text where "OK" was expected
    NotJson,          // text where JSON was expected: the server counts as down
    TransportFailure, // no answer came
};

// The answer without white space at either end.
std::string_view trimmedAnswer(std::string_view answer);
// "OK" once trimmed; "ok" is not.
bool isOkAnswer(std::string_view answer);

// The element at `position` of an array; null when the row is not an array or is too short.
const nlohmann::json& elementAt(const nlohmann::json& row, std::size_t position);

// A finite JSON number, or text that is exactly a decimal number ("12", "-3.5", "1e3").
std::optional<double> answerNumber(const nlohmann::json& value);
// A number that is whole and fits an int.
std::optional<int> answerInt(const nlohmann::json& value);
// A value as the text it stands for: strings as they are, whole numbers without a fraction,
// other numbers and values as JSON; "" when absent (null).
std::string answerText(const nlohmann::json& value);
