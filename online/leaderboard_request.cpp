#include "online/leaderboard_request.h"

#include "online/answer_values.h"
#include "online/open_leaderboard.h"

#include "protocol/refusal.h"

namespace {

using nlohmann::json;

std::optional<std::string> idText(const json& value) {
    if (!value.is_string() && !value.is_number()) return std::nullopt;
    return answerText(value);
}

} // namespace

LeaderboardAnswer readLeaderboardAnswer(const std::string& body) {
    LeaderboardAnswer answer;
    // e1..e3 are the board's own refusals; e4 is a refused session of an upload.
    if (protocol::parseRefusal(body)) {
        answer.kind = Answer::Refused;
        answer.code = body;
        return answer;
    }
    answer.kind = Answer::NotJson;
    json rows = parseAnswer(body);
    if (!rows.is_array()) return answer;
    for (const json& row : rows) {
        auto no = answerWhole(elementAt(row, 1));
        auto name = idText(elementAt(row, 2));
        auto value = answerWhole(elementAt(row, 3));
        auto id = answerPlayerId(elementAt(row, 4));
        // A rank counts from 1.
        if (!no || *no < 1 || !name || !value || !id) {
            answer.rows.clear();
            return answer;
        }
        LeaderboardRow read{*no, *name, *value, *id};
        read.fbID = idText(elementAt(row, 5)).value_or("NULL");
        if (auto country = answerInt(elementAt(row, 6))) read.country = *country;
        answer.rows.push_back(std::move(read));
    }
    answer.kind = Answer::Accepted;
    return answer;
}

engine::HttpHandle selectLeaderboard(const LeaderboardQuery& query,
                                     std::function<void(const LeaderboardAnswer&)> onAnswer) {
    auto read = [onAnswer = std::move(onAnswer)](const engine::HttpResponse& response) {
        onAnswer(response.failed() ? LeaderboardAnswer{} : readLeaderboardAnswer(response.body));
    };
    // The day's board is read alone: it takes no points.
    if (query.leaderboardID == DAILY_BOARD)
        return postGameServer(PHP_URL_DAILY_BOARD,
                              {{"player", query.player},
                               {"type", std::to_string(query.type)},
                               {"world", query.world ? "1" : "0"}},
                              Acting::Anonymous, std::move(read));
    engine::FormFields form = {{"player", query.player},
                               {"type", std::to_string(query.type)},
                               {"leaderboardID", std::to_string(query.leaderboardID)}};
    bool uploads = query.score > 0;
    if (uploads) form.push_back({"score", std::to_string(query.score)});
    form.push_back({"playerName", query.playerName});
    form.push_back({"world", query.world ? "1" : "0"});
    return postGameServer(PHP_URL_SELECT_LEADERBOARD, form,
                          uploads ? Acting::ForPlayer : Acting::Anonymous, std::move(read));
}
