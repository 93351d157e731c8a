#pragma once
// The elements of the server's JSON rows, read by position (from 1) as the server may send them:
// numbers as JSON numbers or as numeric text, ids and other values taken as received.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>

// The element at `position` of an array; null when the row is not an array or is too short.
const nlohmann::json& elementAt(const nlohmann::json& row, std::size_t position);

// A finite JSON number, or text that is exactly a decimal number ("12", "-3.5", "1e3").
std::optional<double> answerNumber(const nlohmann::json& value);
// A number that is whole and fits an int.
std::optional<int> answerInt(const nlohmann::json& value);
// A value as the text it stands for: strings as they are, whole numbers without a fraction,
// other numbers and values as JSON; "" when absent (null).
std::string answerText(const nlohmann::json& value);
