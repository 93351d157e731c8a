// Challenge games: start (match or host), the player's list, results and the seen mark.

#include "protocol/deck_text.h"
#include "protocol/rating.h"
#include "server/handlers/fields.h"
#include "server/handlers/json_rows.h"
#include "server/handlers/service.h"
#include "server/utc_time.h"

#include <chrono>
#include <cstdio>
#include <variant>

namespace server {

namespace {

using protocol::Refusal;

constexpr size_t MAX_DECK_BYTES = 1024;
constexpr int LISTED_GAMES = 100;
// Eighteen nines, the largest value that fits the 18 digits the number parser accepts.
constexpr std::int64_t MAX_GAME_ID = 999999999999999999;
constexpr int MAX_PLAUSIBLE = 1000000; // larger numbers are malformed, not merely impossible

// Gives UTC time as "YYYY-MM-DD hh:mm:ss"; for example 86400 becomes "1970-01-02 00:00:00". With a
// four-digit year that is 19 characters, well within the buffer.
std::string dateText(std::int64_t unixSeconds) {
    UtcTime t = utcTime(std::chrono::sys_seconds{std::chrono::seconds{unixSeconds}});
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hours, t.minutes, t.seconds);
    return text;
}

// meWon: 1 won, 3 draw, 2 lost; 0 while undecided.
int outcomeFor(const GameView& game, bool isHost) {
    if (game.status != GameStatus::Done || !game.joiner) return 0;
    // Both scores are read without a check, so a game may have status Done with a joiner only once
    // both sides have a score.
    int mine = *(isHost ? game.host.score : game.joiner->score);
    int theirs = *(isHost ? game.joiner->score : game.host.score);
    // With host 120 and joiner 90, the host's row gets 1 and the joiner's 2; with 90 on both sides
    // each gets 3.
    return mine > theirs ? 1 : mine == theirs ? 3 : 2;
}

// One game as the lobby reads it, from the side of `player`. The opponent's result stays hidden
// until the game is decided.
void writeGameRow(JsonRows& rows, const GameView& game, const PlayerId& player) {
    bool isHost = game.host.id == player;
    // A player who is not the host is taken to be the joiner, and the joiner is read unchecked.
    // The game passed in must therefore have `player` on one of its sides.
    const GameSide& me = isHost ? game.host : *game.joiner;
    // The opponent is null only when the player hosts a game that nobody has joined yet.
    const GameSide* opponent = isHost ? (game.joiner ? &*game.joiner : nullptr) : &game.host;
    bool decided = game.status == GameStatus::Done;
    rows.beginRow();
    // The values have no keys, so the reader knows them by position alone. Keep the order and the
    // count; where there is no opponent, placeholders such as an empty text, 0 or "NULL" hold the
    // places.
    rows.number(game.id);
    rows.text(opponent ? opponent->name : "");
    rows.number(static_cast<int>(game.status));
    rows.text(player);
    rows.text(dateText(game.createdAt));
    rows.number(me.saw ? 1 : 0);
    // This is the joiner's change whichever side the row is written for. The host flag further on
    // tells the reader which side that is.
    rows.number(decided ? game.joinerRatingChange : 0);
    rows.number(me.score.value_or(0));
    rows.number(me.timeBonus.value_or(0));
    rows.number(me.entryRating);
    // A decided game must have a joiner, since the opponent is read here without a null check.
    // Until then 0 is written even if the opponent has already reported.
    rows.number(decided ? opponent->score.value_or(0) : 0);
    rows.number(decided ? opponent->timeBonus.value_or(0) : 0);
    rows.number(opponent ? opponent->entryRating : 0);
    rows.number(outcomeFor(game, isHost));
    rows.number(isHost ? 1 : 0);
    rows.number(opponent ? opponent->country : UNKNOWN_COUNTRY);
    rows.text(opponent ? opponent->facebookId.value_or("NULL") : "NULL");
    rows.text(opponent ? opponent->id : "");
    rows.endRow();
}

} // namespace

Answer startChallenge(Service& service, const protocol::Form& form, const Caller&) {
    Fields fields(form);
    ChallengeStart start;
    start.player = fields.playerId("player");
    fields.text("playerName", MAX_NAME_BYTES);
    start.deck = fields.text("deck", MAX_DECK_BYTES);
    start.notAgainst = fields.optionalPlayerId("oppNot");
    if (!fields.ok() ||
        std::holds_alternative<protocol::DeckError>(protocol::decodeDeck(start.deck)))
        return refusalAnswer(Refusal::BadRequest);
    start.now = service.now();
    auto started = service.store.startChallenge(start);
    if (!started) return unavailableAnswer(started.failure());
    if (!*started) return refusalAnswer(Refusal::Unknown);
    const StartedChallenge& game = **started;
    if (game.isHost) return jsonAnswer(nlohmann::json::array({1, game.gameId}));
    return jsonAnswer(nlohmann::json::array({0, game.gameId, game.deck}));
}

Answer listGames(Service& service, const protocol::Form& form, const Caller&) {
    Fields fields(form);
    PlayerId player = fields.playerId("player");
    if (!fields.ok()) return refusalAnswer(Refusal::BadRequest);
    auto games = service.store.playerGames(player, LISTED_GAMES);
    if (!games) return unavailableAnswer(games.failure());
    JsonRows rows;
    for (const GameView& game : *games)
        writeGameRow(rows, game, player);
    return {200, rows.finish()};
}

Answer reportResult(Service& service, const protocol::Form& form, const Caller&) {
    Fields fields(form);
    ResultReport report;
    report.gameId = fields.number("id", 1, MAX_GAME_ID);
    auto score = fields.number("score", -MAX_PLAUSIBLE, MAX_PLAUSIBLE);
    auto timeBonus = fields.number("hands", -MAX_PLAUSIBLE, MAX_PLAUSIBLE);
    report.player = fields.playerId("playerID");
    if (!fields.ok()) return refusalAnswer(Refusal::BadRequest);
    if (!protocol::isReachableResult(score, timeBonus))
        return refusalAnswer(Refusal::ImpossibleResult);
    report.score = static_cast<int>(score);
    report.timeBonus = static_cast<int>(timeBonus);
    auto outcome = service.store.reportResult(report);
    if (!outcome) return unavailableAnswer(outcome.failure());
    switch (*outcome) {
    case ReportOutcome::Stored:
    case ReportOutcome::AlreadyStored:
        return okAnswer();
    case ReportOutcome::UnknownGame:
        return refusalAnswer(Refusal::Unknown);
    case ReportOutcome::NotAPlayer:
    case ReportOutcome::GameClosed:
        break;
    }
    return refusalAnswer(Refusal::NotPermitted);
}

Answer markSeen(Service& service, const protocol::Form& form, const Caller&) {
    Fields fields(form);
    PlayerId player = fields.playerId("playerID");
    GameId game = fields.number("id", 1, MAX_GAME_ID);
    if (!fields.ok()) return refusalAnswer(Refusal::BadRequest);
    auto outcome = service.store.markSeen(player, game);
    if (!outcome) return unavailableAnswer(outcome.failure());
    switch (*outcome) {
    case SeenOutcome::Marked:
        return okAnswer();
    case SeenOutcome::UnknownGame:
        return refusalAnswer(Refusal::Unknown);
    case SeenOutcome::NotAPlayer:
        break;
    }
    return refusalAnswer(Refusal::NotPermitted);
}

} // namespace server
