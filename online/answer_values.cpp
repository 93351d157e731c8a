#include "online/answer_values.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

// The largest whole number a double holds exactly: 2^53.
constexpr double EXACT_WHOLE_LIMIT = 9007199254740992.0;

} // namespace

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

nlohmann::json parseAnswer(std::string_view body) {
    using nlohmann::json;
    bool tooDeep = false;
    auto bounded = [&tooDeep](int depth, json::parse_event_t event, json&) {
        bool opens =
            event == json::parse_event_t::array_start || event == json::parse_event_t::object_start;
        if (opens && depth >= MAX_ANSWER_DEPTH) tooDeep = true;
        // What is already too deep is kept out of the document altogether.
        return !tooDeep;
    };
    json parsed = json::parse(body.begin(), body.end(), bounded, false);
    if (tooDeep) return json(json::value_t::discarded);
    return parsed;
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

std::optional<long long> answerWhole(const nlohmann::json& value) {
    auto number = answerNumber(value);
    if (!number || *number != std::floor(*number) || std::fabs(*number) > EXACT_WHOLE_LIMIT)
        return std::nullopt;
    return static_cast<long long>(*number);
}

std::string answerText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return value.dump();
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (number == std::floor(number) && std::fabs(number) < EXACT_WHOLE_LIMIT)
            return std::to_string(static_cast<long long>(number));
        return value.dump();
    }
    return {};
}

bool isPlayerIdText(std::string_view text) {
    return !text.empty() && text.size() <= MAX_PLAYER_ID_DIGITS &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> answerPlayerId(const nlohmann::json& value) {
    if (!value.is_string() && !value.is_number()) return std::nullopt;
    if (value.is_number() && !answerWhole(value)) return std::nullopt;
    std::string text = answerText(value);
    if (!isPlayerIdText(text)) return std::nullopt;
    return text;
}

std::optional<std::string> answerName(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string& name = value.get_ref<const std::string&>();
    bool clean = std::none_of(name.begin(), name.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    if (name.empty() || name.size() > MAX_NAME_BYTES || !clean) return std::nullopt;
    return name;
}

bool isSessionToken(std::string_view token) {
    return !token.empty() && token.size() <= MAX_SESSION_TOKEN_BYTES &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}
