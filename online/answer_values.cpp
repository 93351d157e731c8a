/*
 * Turns loosely typed server answers into plain C++ values without throwing on a bad value. A row
 * element is fetched by position and passed to one of the readers, and a null element becomes no
 * number or an empty text. The integer reader builds on the number reader, so both accept the same
 * spellings.
 */
#include "online/answer_values.h"

#include <charconv>
#include <climits>
#include <cmath>

std::string_view trimmedAnswer(std::string_view answer) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    auto first = answer.find_first_not_of(blanks);
    // A blank answer stops here, because substr would throw if given npos as its start.
    if (first == std::string_view::npos) return {};
    return answer.substr(first, answer.find_last_not_of(blanks) - first + 1);
}

bool isOkAnswer(std::string_view answer) {
    return trimmedAnswer(answer) == "OK";
}

const nlohmann::json& elementAt(const nlohmann::json& row, std::size_t position) {
    // Static, so the returned reference outlives the call.
    static const nlohmann::json absent;
    if (!row.is_array() || position == 0 || position > row.size()) return absent;
    return row[position - 1];
}

std::optional<double> answerNumber(const nlohmann::json& value) {
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        const char* end = text.data() + text.size();
        auto [stop, error] = std::from_chars(text.data(), end, number);
        // A partial read is refused: "12abc" stops at the "a", short of the end.
        if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // from_chars also reads "inf" and "nan", which are dropped here.
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<int> answerInt(const nlohmann::json& value) {
    auto number = answerNumber(value);
    if (!number || *number != std::floor(*number) || *number < INT_MIN || *number > INT_MAX)
        return std::nullopt;
    return static_cast<int>(*number);
}

std::string answerText(const nlohmann::json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return value.dump();
    if (value.is_number_float()) {
        double number = value.get<double>();
        // The bound keeps the cast within long long: 42.0 gives "42", while 0.5 goes to dump.
        if (number == std::floor(number) && std::fabs(number) < 1e18)
            return std::to_string(static_cast<long long>(number));
    }
    return value.dump();
}
