// The two leaderboards, read a page at a time; a page request may carry quick-game points.

#include "server/handlers/fields.h"
#include "server/handlers/json_rows.h"
#include "server/handlers/service.h"

namespace server {

namespace {

using protocol::Refusal;

// The most points one request may upload; a larger number refuses the whole request.
constexpr std::int64_t MAX_UPLOAD = 1000000000;

} // namespace

Answer boardPageAnswer(const std::vector<LeaderboardRow>& page) {
    JsonRows rows;
    for (const LeaderboardRow& row : page) {
        rows.beginRow();
        rows.number(row.rank);
        rows.text(row.name);
        rows.number(row.value);
        rows.text(row.id);
        rows.text(row.facebookId.value_or("NULL"));
        rows.number(row.country);
        rows.endRow();
    }
    return {200, rows.finish()};
}

Answer readLeaderboard(Service& service, const protocol::Form& form, const Caller&) {
    Fields fields(form);
    LeaderboardRequest request;
    request.player = fields.playerId("player");
    request.aroundPlayer = fields.number("type", 1, 2) == 2;
    request.board = static_cast<Board>(fields.number("leaderboardID", 1, 2));
    request.upload = fields.optionalNumber("score", 1, MAX_UPLOAD).value_or(0);
    fields.text("playerName", MAX_NAME_BYTES, true);
    request.wholeWorld = fields.number("world", 0, 1) == 1;
    if (!fields.ok()) return refusalAnswer(Refusal::BadRequest);
    request.now = service.now();
    auto page = service.store.leaderboard(request);
    if (!page) return unavailableAnswer(page.failure());
    switch (page->outcome) {
    case LeaderboardPage::Outcome::Read:
        break;
    case LeaderboardPage::Outcome::UnknownPlayer:
        return refusalAnswer(Refusal::Unknown);
    case LeaderboardPage::Outcome::UploadTooLarge:
        return refusalAnswer(Refusal::ImpossibleResult);
    }
    return boardPageAnswer(page->rows);
}

} // namespace server
