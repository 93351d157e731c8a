// The day's deal, its results and its boards.

#include "protocol/deal_number.h"
#include "protocol/rating.h"
#include "server/daily/daily_deal.h"
#include "server/handlers/fields.h"
#include "server/handlers/service.h"

namespace server {

namespace {

using protocol::Refusal;

constexpr std::int64_t MOST_SECONDS = 86400;
constexpr size_t DATE_BYTES = 10;

} // namespace

Answer readDailyDeal(Service& service, const protocol::Form&, const Caller&) {
    std::string date = utcDate(service.now());
    return jsonAnswer({{"date", date}, {"dealNumber", dailyDealNumber(date)}});
}

// Only today's deal counts, and only its first result: anything else is no result this board
// can take.
Answer reportDailyResult(Service& service, const protocol::Form& form, const Caller&) {
    Fields fields(form);
    DailyEntry entry;
    entry.player = fields.playerId("playerID");
    std::string date = fields.text("date", DATE_BYTES);
    auto dealNumber =
        fields.number("dealNumber", protocol::DEAL_NUMBER_MIN, protocol::DEAL_NUMBER_MAX);
    auto points = fields.number("points", 0, protocol::WON_GAME_POINTS);
    auto seconds = fields.number("seconds", 0, MOST_SECONDS);
    if (!fields.ok()) return refusalAnswer(Refusal::BadRequest);
    entry.now = service.now();
    entry.day = utcDate(entry.now);
    if (date != entry.day || dealNumber != dailyDealNumber(entry.day))
        return refusalAnswer(Refusal::ImpossibleResult);
    entry.value = points - seconds;
    auto outcome = service.store.recordDailyEntry(entry);
    if (!outcome) return unavailableAnswer(outcome.failure());
    switch (*outcome) {
    case DailyOutcome::Recorded:
        return okAnswer();
    case DailyOutcome::UnknownPlayer:
        return refusalAnswer(Refusal::Unknown);
    case DailyOutcome::AlreadyRecorded:
        break;
    }
    return refusalAnswer(Refusal::ImpossibleResult);
}

Answer readDailyBoard(Service& service, const protocol::Form& form, const Caller&) {
    Fields fields(form);
    DailyBoardRequest request;
    request.player = fields.playerId("player");
    request.aroundPlayer = fields.number("type", 1, 2) == 2;
    request.wholeWorld = fields.number("world", 0, 1) == 1;
    if (!fields.ok()) return refusalAnswer(Refusal::BadRequest);
    request.day = utcDate(service.now());
    auto page = service.store.dailyBoard(request);
    if (!page) return unavailableAnswer(page.failure());
    if (page->outcome == LeaderboardPage::Outcome::UnknownPlayer)
        return refusalAnswer(Refusal::Unknown);
    return boardPageAnswer(page->rows);
}

} // namespace server
