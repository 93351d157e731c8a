/*
 * Asks for a page of the leaderboard and reads the answer into typed rows. The body is first
 * compared with the refusal codes, then parsed as an array whose rows are read by position. The
 * request's callback receives one LeaderboardAnswer, whose kind says whether the rows can be used.
 */
#include "online/leaderboard_request.h"

#include "app/config.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace {

using nlohmann::json;

std::string endpointUrl(const std::string& endpoint) {
    std::string base = config.get("server_url");
    if (!base.empty() && base.back() != '/') base += '/';
    return base + "BrindleSolitaire/php/" + endpoint;
}

std::optional<long long> numberAt(const json& row, size_t index) {
    if (index >= row.size()) return std::nullopt;
    const json& value = row[index];
    if (value.is_number_integer()) return value.get<long long>();
    // The cast cuts the fraction off: 12.7 gives 12.
    if (value.is_number_float()) return static_cast<long long>(value.get<double>());
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    long long number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up, so "12a", "1.5" and the empty text are all refused.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<std::string> textAt(const json& row, size_t index) {
    if (index >= row.size()) return std::nullopt;
    const json& value = row[index];
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    return std::nullopt;
}

} // namespace

LeaderboardAnswer readLeaderboardAnswer(const std::string& body) {
    LeaderboardAnswer answer;
    // Checked before parsing, since a bare code is not JSON. The match is exact: a code with white
    // space around it is not recognised.
    if (body == "e1" || body == "e2" || body == "e3") {
        answer.kind = Answer::Refused;
        answer.code = body;
        return answer;
    }
    // Set before the checks so that each early return below reports NotJson; only a complete read
    // replaces it.
    answer.kind = Answer::NotJson;
    // With exceptions turned off, a malformed body gives a discarded value, which fails the array
    // test.
    json rows = json::parse(body, nullptr, false);
    if (!rows.is_array()) return answer;
    for (const json& row : rows) {
        if (!row.is_array()) return answer;
        auto no = numberAt(row, 0);
        auto name = textAt(row, 1);
        auto value = numberAt(row, 2);
        auto id = textAt(row, 3);
        // The first four columns are required, and one bad row fails the whole answer. Rows read
        // before it stay in the answer, so check the kind before using them.
        if (!no || !name || !value || !id) return answer;
        LeaderboardRow read{*no, *name, *value, *id};
        read.fbID = textAt(row, 4).value_or("NULL");
        // An absent or unreadable country keeps the default of the struct.
        if (auto country = numberAt(row, 5)) read.country = static_cast<int>(*country);
        answer.rows.push_back(std::move(read));
    }
    answer.kind = Answer::Accepted;
    return answer;
}

engine::HttpHandle selectLeaderboard(const LeaderboardQuery& query,
                                     std::function<void(const LeaderboardAnswer&)> onAnswer) {
    engine::FormFields form = {{"player", query.player},
                               {"type", std::to_string(query.type)},
                               {"leaderboardID", std::to_string(query.leaderboardID)}};
    // Pushed in the middle of the form, so the score keeps its place between leaderboardID and
    // playerName when it is sent.
    if (query.score > 0) form.push_back({"score", std::to_string(query.score)});
    form.push_back({"playerName", query.playerName});
    form.push_back({"world", query.world ? "1" : "0"});
    return engine::httpPostForm(endpointUrl(PHP_URL_SELECT_LEADERBOARD), form,
                                [onAnswer](const engine::HttpResponse& response) {
                                    // Starts as TransportFailure, which is what the callback
                                    // receives when the request failed.
                                    LeaderboardAnswer answer;
                                    if (!response.failed())
                                        answer = readLeaderboardAnswer(response.body);
                                    onAnswer(answer);
                                });
}
