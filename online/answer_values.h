#pragma once
// How the game server's answers read: "OK" once trimmed, and the elements of its JSON rows, read
// by position (from 1) as the server may send them: numbers as JSON numbers or as numeric text,
// ids and other values taken as received. Every reader of every answer reads through these, so
// that what does not fit is refused in one place. No I/O, so that every reader can be fuzzed alone.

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

// No answer nests deeper than a list of rows of values; a document nested past this is refused
// while it is parsed, so that nothing recursive ever runs over it.
constexpr int MAX_ANSWER_DEPTH = 16;
// The longest player id (digits), user name (bytes) and session token (bytes) an answer may hold.
constexpr std::size_t MAX_PLAYER_ID_DIGITS = 20;
constexpr std::size_t MAX_NAME_BYTES = 100;
constexpr std::size_t MAX_SESSION_TOKEN_BYTES = 256;

// The answer without white space at either end.
std::string_view trimmedAnswer(std::string_view answer);
// "OK" once trimmed; "ok" is not.
bool isOkAnswer(std::string_view answer);

// The answer as JSON; discarded (`is_discarded()`) when it is not JSON or nests deeper than
// MAX_ANSWER_DEPTH.
nlohmann::json parseAnswer(std::string_view body);

// The element at `position` of an array; null when the row is not an array or is too short.
const nlohmann::json& elementAt(const nlohmann::json& row, std::size_t position);

// A finite JSON number, or text that is exactly a decimal number ("12", "-3.5", "1e3"; not
// " 12", "0x9" or "+1").
std::optional<double> answerNumber(const nlohmann::json& value);
// A number that is whole and fits an int.
std::optional<int> answerInt(const nlohmann::json& value);
// A number that is whole and no larger in size than a double holds exactly (2^53).
std::optional<long long> answerWhole(const nlohmann::json& value);
// A scalar as the text it stands for: strings as they are, whole numbers without a fraction,
// other numbers as JSON; "" when absent (null), an array or an object.
std::string answerText(const nlohmann::json& value);

// 1 to MAX_PLAYER_ID_DIGITS decimal digits.
bool isPlayerIdText(std::string_view text);
// A player id given as digits or as a whole number of at most that many digits.
std::optional<std::string> answerPlayerId(const nlohmann::json& value);
// A user name: a string of 1 to MAX_NAME_BYTES bytes without control characters (JSON text is
// well-formed UTF-8 already).
std::optional<std::string> answerName(const nlohmann::json& value);
// Printable ASCII, 1 to MAX_SESSION_TOKEN_BYTES long.
bool isSessionToken(std::string_view token);
