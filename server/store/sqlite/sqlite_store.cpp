#include "server/store/sqlite/sqlite_store.h"

#include "protocol/rating.h"
#include "server/store/daily_board.h"
#include "server/store/report_judging.h"
#include "server/store/seeded_players.h"
#include "server/store/sqlite/rank_counts.h"
#include "server/store/sqlite/schema.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace server::sqlite {

namespace {

// These numbers are the board key in rank_counts. countPlayersInRange writes 1 for rating and 2
// for total_score, so the enum values have to agree with that.
constexpr int RATING_BOARD = static_cast<int>(Board::Rating);
constexpr int SCORE_BOARD = static_cast<int>(Board::Score);
// The most rows on a leaderboard page, the player's own row included.
constexpr int WINDOW = 20;

// Column names cannot be bound as parameters, so this fixed text is spliced into the SQL.
const char* boardColumn(Board board) {
    return board == Board::Rating ? "rating" : "total_score";
}

struct PlayerStanding {
    int country = 0;
    std::int64_t rating = 0;
    std::int64_t totalScore = 0;
    std::int64_t uploadClock = 0;
};

std::optional<PlayerStanding> standing(Connection& db, const PlayerId& id) {
    auto query =
        db.prepare("SELECT country, rating, total_score, upload_clock FROM players WHERE id = ?1");
    if (!query.bind(id).step()) return std::nullopt;
    return PlayerStanding{static_cast<int>(query.integer(0)), query.integer(1), query.integer(2),
                          query.integer(3)};
}

// Adds `change` to the rating and moves the player's count with it: a rating of 1500 and a change
// of -20 move one count from 1500 to 1480, in the world and in the country. `tally` is spliced
// into the SQL, so it must be a column name from the code; null leaves wins, losses and ties
// alone. An unknown player is skipped.
void changeRating(Connection& db, const PlayerId& id, int change, const char* tally) {
    auto player = standing(db, id);
    if (!player) return;
    std::string sql = "UPDATE players SET rating = rating + ?2";
    if (tally) sql += std::string(", ") + tally + " = " + tally + " + 1";
    db.prepare(sql + " WHERE id = ?1").bind(id, change).run();
    moveOnBoard(db, RATING_BOARD, player->country, player->rating, player->rating + change);
}

// Both results are in: the game is decided and both ratings move.
void decideGame(Connection& db, GameId game, const PlayerId& host, const PlayerId& joiner,
                const GameDecision& decision) {
    // The change is stored from the joiner's side. With joinerChange 12 the joiner gains 12 and
    // the host loses 12, so the two ratings keep their sum.
    db.prepare("UPDATE games SET status = ?2, joiner_change = ?3 WHERE id = ?1")
        .bind(game, static_cast<int>(GameStatus::Done), decision.joinerChange)
        .run();
    const char* joinerTally = decision.winner == GameWinner::Joiner ? "wins"
                              : decision.winner == GameWinner::Host ? "losses"
                                                                    : "ties";
    const char* hostTally = decision.winner == GameWinner::Joiner ? "losses"
                            : decision.winner == GameWinner::Host ? "wins"
                                                                  : "ties";
    changeRating(db, joiner, decision.joinerChange, joinerTally);
    changeRating(db, host, -decision.joinerChange, hostTally);
}

// Reads eight neighbouring columns starting at `first`. Their order must match the select list in
// playerGames, where the host's begin at column 4 and the joiner's at column 12.
GameSide readSide(const Statement& row, int first) {
    GameSide side;
    side.id = row.text(first);
    side.name = row.text(first + 1);
    side.country = static_cast<int>(row.integer(first + 2));
    side.facebookId = row.optionalText(first + 3);
    side.score = row.optionalInt(first + 4);
    side.timeBonus = row.optionalInt(first + 5);
    side.entryRating = static_cast<int>(row.integer(first + 6));
    side.saw = row.integer(first + 7) != 0;
    return side;
}

// Expects the columns id, name, value, facebook_id, country, in the order that stretchSql and the
// single-row query in leaderboard select them. The rank is not known here; leaderboard sets it
// once the page is complete.
LeaderboardRow readBoardRow(const Statement& row) {
    return LeaderboardRow{0,           row.text(1),         row.integer(2),
                          row.text(0), row.optionalText(3), static_cast<int>(row.integer(4))};
}

// Which stretch of a board a query reads, in the order it walks: from the top down, or away
// from a player up or down.
enum class Stretch { Top, Above, Below };

// The statement of a stretch, made once per board, scope and stretch. Parameters: ?1 the
// player's value and ?2 his id (where the stretch starts), ?3 the country, ?4 the row limit.
const std::string& stretchSql(Board board, bool world, Stretch stretch) {
    // Built on the first call and not changed afterwards, so the returned references stay valid
    // and threads can share them.
    static const auto statements = [] {
        std::map<std::tuple<Board, bool, Stretch>, std::string> made;
        for (Board b : {Board::Rating, Board::Score})
            for (bool w : {false, true})
                for (Stretch st : {Stretch::Top, Stretch::Above, Stretch::Below}) {
                    std::string column = boardColumn(b);
                    // Comparing value and id as a pair puts players with equal values in a
                    // definite order. For a player with value 1500 and id "m", Below takes in 1500
                    // with id "k" and everyone under 1500, while 1500 with id "p" belongs to
                    // Above. The indexes on players end in the same pair, so a walk can start
                    // right at the player.
                    std::string pair = "(" + column + ", id)";
                    std::string condition = st == Stretch::Above   ? pair + " > (?1, ?2)"
                                            : st == Stretch::Below ? pair + " < (?1, ?2)"
                                                                   : "";
                    // The country comes first, as it does in the indexes by country; the rest of
                    // the condition then selects a range inside that country.
                    if (!w)
                        condition = "country = ?3" + (condition.empty() ? "" : " AND " + condition);
                    // Above walks upwards, so that the limit keeps the rows nearest to the player
                    // and not those at the top of the board.
                    std::string order =
                        st == Stretch::Above ? column + ", id" : column + " DESC, id DESC";
                    // Every variant contains ?4, the highest number, so SQLite accepts values for
                    // ?1 to ?3 even in a statement that does not use them.
                    made[{b, w, st}] = "SELECT id, name, " + column +
                                       ", facebook_id, country FROM players" +
                                       (condition.empty() ? "" : " WHERE " + condition) +
                                       " ORDER BY " + order + " LIMIT ?4";
                }
        return made;
    }();
    return statements.at({board, world, stretch});
}

// Rows of a stretch of the board, in the order the stretch walks.
std::vector<LeaderboardRow> boardRows(Connection& db, const LeaderboardRequest& request,
                                      Stretch stretch, int country, std::int64_t value,
                                      size_t limit) {
    auto query = db.prepare(stretchSql(request.board, request.wholeWorld, stretch));
    // The cast picks the 64-bit overload; a plain size_t would be ambiguous between the integer
    // overloads of bindOne.
    query.bind(value, request.player, country, static_cast<std::int64_t>(limit));
    std::vector<LeaderboardRow> rows;
    while (query.step())
        rows.push_back(readBoardRow(query));
    return rows;
}

} // namespace

SqliteStore::SqliteStore(const std::string& path, size_t connections, Durability durability)
    : pool_(path, connections, durability), batches_(path, pool_.writers(), durability) {
    {
        auto lease = pool_.acquire();
        migrate(*lease);
    }
    // A file that opens but cannot be written would take no login and no result.
    if (auto probe = probeWrite(); !probe)
        throw SqliteError("cannot write to " + path + ": " + probe.failure());
}

// The name is checked first, so NameTaken is the answer when both clash. An id also clashes with
// another player's facebook_id. The answer can be outdated by the time an account is made, which
// is why createAccount checks again.
StoreResult<AccountClash> SqliteStore::findClash(const PlayerId& id, const std::string& name) {
    return withConnection([&](Connection& db) {
        if (db.prepare("SELECT 1 FROM players WHERE name = ?1").bind(name).step())
            return AccountClash::NameTaken;
        if (db.prepare("SELECT 1 FROM players WHERE id = ?1 OR facebook_id = ?1").bind(id).step())
            return AccountClash::IdTaken;
        return AccountClash::None;
    });
}

StoreResult<AccountClash> SqliteStore::createAccount(const NewAccount& account) {
    return write([&](Connection& db) {
        if (db.prepare("SELECT 1 FROM players WHERE name = ?1").bind(account.name).step())
            return AccountClash::NameTaken;
        auto idUsed = db.prepare("SELECT 1 FROM players WHERE id = ?1 OR facebook_id = ?1 OR "
                                 "(?2 IS NOT NULL AND facebook_id = ?2)");
        if (idUsed.bind(account.id, account.facebookId).step()) return AccountClash::IdTaken;
        db.prepare("INSERT INTO players (id, name, country, facebook_id, password_hash, rating, "
                   "upload_clock) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
            .bind(account.id, account.name, account.country, account.facebookId,
                  account.passwordHash, protocol::START_RATING, account.now)
            .run();
        countOnBoard(db, RATING_BOARD, account.country, protocol::START_RATING, +1);
        countOnBoard(db, SCORE_BOARD, account.country, 0, +1);
        return AccountClash::None;
    });
}

// Accounts that have a facebook id or no password hash are filtered out, so for the caller they
// look the same as an unknown name.
StoreResult<std::optional<LoginRecord>> SqliteStore::loginRecord(const std::string& name) {
    return withConnection([&](Connection& db) -> std::optional<LoginRecord> {
        auto query =
            db.prepare("SELECT id, name, country, password_hash FROM players "
                       "WHERE name = ?1 AND facebook_id IS NULL AND password_hash IS NOT NULL");
        if (!query.bind(name).step()) return std::nullopt;
        return LoginRecord{query.text(0), query.text(1), static_cast<int>(query.integer(2)),
                           query.text(3)};
    });
}

StoreResult<std::optional<PlayerId>> SqliteStore::facebookAccount(const std::string& facebookId) {
    return withConnection([&](Connection& db) -> std::optional<PlayerId> {
        auto query = db.prepare("SELECT id FROM players WHERE facebook_id = ?1");
        if (!query.bind(facebookId).step()) return std::nullopt;
        return query.text(0);
    });
}

// Returns false only for an unknown player. Setting the present country again succeeds without
// writing, and leaves the counts as they are.
StoreResult<bool> SqliteStore::setCountry(const PlayerId& id, int country) {
    return write([&](Connection& db) {
        auto player = standing(db, id);
        if (!player) return false;
        if (player->country == country) return true;
        db.prepare("UPDATE players SET country = ?2 WHERE id = ?1").bind(id, country).run();
        // The values stay the same, so the world counts do too. A player with rating 1500 who goes
        // from country 4 to 7 is taken out of scope 4 at 1500 and added to scope 7 at 1500, and
        // likewise for the total score.
        for (auto [board, value] : {std::pair{RATING_BOARD, player->rating},
                                    std::pair{SCORE_BOARD, player->totalScore}}) {
            adjustRankCount(db, board, player->country, value, -1);
            adjustRankCount(db, board, country, value, +1);
        }
        return true;
    });
}

StoreResult<std::optional<RatingRecord>> SqliteStore::ratingRecord(const PlayerId& id) {
    return withConnection([&](Connection& db) -> std::optional<RatingRecord> {
        auto query = db.prepare("SELECT name, country, rating, wins, losses, ties, promo_coins "
                                "FROM players WHERE id = ?1");
        if (!query.bind(id).step()) return std::nullopt;
        return RatingRecord{query.text(0),
                            static_cast<int>(query.integer(1)),
                            static_cast<int>(query.integer(2)),
                            static_cast<int>(query.integer(3)),
                            static_cast<int>(query.integer(4)),
                            static_cast<int>(query.integer(5)),
                            query.integer(6)};
    });
}

StoreResult<CoinCollection> SqliteStore::collectPromoCoins(const PlayerId& id) {
    using Outcome = CoinCollection::Outcome;
    // Reading the amount and setting it to zero must stay in one write. Coins granted between the
    // two would be wiped without being reported as collected.
    return write([&](Connection& db) {
        auto query = db.prepare("SELECT promo_coins FROM players WHERE id = ?1");
        if (!query.bind(id).step()) return CoinCollection{Outcome::UnknownPlayer};
        std::int64_t coins = query.integer(0);
        if (coins <= 0) return CoinCollection{Outcome::NothingToCollect};
        db.prepare("UPDATE players SET promo_coins = 0 WHERE id = ?1").bind(id).run();
        return CoinCollection{Outcome::Collected, coins};
    });
}

StoreResult<bool> SqliteStore::grantPromoCoins(const PlayerId& id, std::int64_t coins) {
    return write([&](Connection& db) {
        db.prepare("UPDATE players SET promo_coins = promo_coins + ?2 WHERE id = ?1")
            .bind(id, coins)
            .run();
        // The id is the primary key, so the update touches one row or none; none means that the
        // player does not exist.
        return db.changes() == 1;
    });
}

StoreResult<std::optional<StartedChallenge>>
SqliteStore::startChallenge(const ChallengeStart& start) {
    // Joins the waiting game with the lowest id if there is a suitable one, and otherwise opens a
    // new game with this player as host. In both cases the player's rating at this moment is
    // stored as the entry rating, which reportResult later passes to the judgement.
    return write([&](Connection& db) -> std::optional<StartedChallenge> {
        auto player = standing(db, start.player);
        if (!player) return std::nullopt;
        // The first two conditions repeat those of the partial index games_waiting, which lets
        // SQLite walk just the waiting games in id order. The other two keep a player out of his
        // own game and away from the opponent to be avoided.
        auto waiting =
            db.prepare("SELECT id, deck FROM games WHERE status = 0 AND joiner_id IS NULL "
                       "AND host_id <> ?1 AND host_id <> ?2 ORDER BY id LIMIT 1");
        if (waiting.bind(start.player, start.notAgainst.value_or("")).step()) {
            GameId game = waiting.integer(0);
            std::string deck = waiting.text(1);
            // The seat is claimed only if it is still free, and the change count tells whether
            // that worked; if not, control falls through to opening a new game. The joiner gets
            // the stored deck, so both sides play the same one.
            db.prepare("UPDATE games SET joiner_id = ?2, joined_at = ?3, joiner_entry_rating = ?4 "
                       "WHERE id = ?1 AND joiner_id IS NULL")
                .bind(game, start.player, start.now, player->rating)
                .run();
            if (db.changes() == 1) return StartedChallenge{false, game, deck};
        }
        db.prepare("INSERT INTO games (host_id, deck, created_at, host_entry_rating) "
                   "VALUES (?1, ?2, ?3, ?4)")
            .bind(start.player, start.deck, start.now, player->rating)
            .run();
        // The id has to be read before anything else is inserted on this connection.
        return StartedChallenge{true, db.lastInsertId(), start.deck};
    });
}

StoreResult<ReportOutcome> SqliteStore::reportResult(const ResultReport& report) {
    // judgeReport decides from the stored row whether the report counts. Any outcome but Stored is
    // returned before the first update, so a refused report leaves the game unchanged.
    return write([&](Connection& db) {
        auto read = db.prepare("SELECT host_id, joiner_id, status, host_score, joiner_score, "
                               "host_entry_rating, joiner_entry_rating FROM games WHERE id = ?1");
        if (!read.bind(report.gameId).step()) return ReportOutcome::UnknownGame;
        StoredGame game{read.text(0),
                        read.optionalText(1),
                        static_cast<GameStatus>(read.integer(2)),
                        read.optionalInt(3),
                        read.optionalInt(4),
                        static_cast<int>(read.integer(5)),
                        static_cast<int>(read.integer(6))};
        ReportJudgement judgement = judgeReport(game, report);
        if (judgement.outcome != ReportOutcome::Stored) return judgement.outcome;
        // One of two literals, so the column names built from it are known ones.
        std::string side = judgement.byHost ? "host" : "joiner";
        db.prepare("UPDATE games SET " + side + "_score = ?2, " + side +
                   "_bonus = ?3 WHERE id = ?1")
            .bind(report.gameId, report.score, report.timeBonus)
            .run();
        // The joiner is dereferenced without a check, so judgeReport may give a decision only for
        // a game that has one. Score, status and ratings change in the same write, which prevents
        // a game with both scores stored but no ratings moved.
        if (judgement.decision)
            decideGame(db, report.gameId, game.host, *game.joiner, *judgement.decision);
        return ReportOutcome::Stored;
    });
}

StoreResult<std::vector<GameView>> SqliteStore::playerGames(const PlayerId& id, int limit) {
    return withConnection([&](Connection& db) {
        // The inner query picks the newest ids from two indexed lookups, one as host and one as
        // joiner. The table forbids a game with the same player on both sides, so UNION ALL yields
        // no duplicates and the limit counts distinct games. The outer ORDER BY is still needed,
        // since IN does not carry an order over. The LEFT JOIN keeps games that wait for a joiner.
        auto query = db.prepare(
            "SELECT g.id, g.status, g.created_at, g.joiner_change, "
            "h.id, h.name, h.country, h.facebook_id, g.host_score, g.host_bonus, "
            "g.host_entry_rating, g.host_saw, "
            "j.id, j.name, j.country, j.facebook_id, g.joiner_score, g.joiner_bonus, "
            "g.joiner_entry_rating, g.joiner_saw "
            "FROM games g JOIN players h ON h.id = g.host_id LEFT JOIN players j ON j.id = "
            "g.joiner_id "
            "WHERE g.id IN (SELECT id FROM (SELECT id FROM games WHERE host_id = ?1 "
            "UNION ALL SELECT id FROM games WHERE joiner_id = ?1) ORDER BY id DESC LIMIT ?2) "
            "ORDER BY g.id DESC");
        query.bind(id, limit);
        std::vector<GameView> games;
        while (query.step()) {
            GameView game;
            game.id = query.integer(0);
            game.status = static_cast<GameStatus>(query.integer(1));
            game.createdAt = query.integer(2);
            game.joinerRatingChange = static_cast<int>(query.integer(3));
            game.host = readSide(query, 4);
            // Column 12 is the joiner's id from the LEFT JOIN, null while nobody has joined.
            if (!query.isNull(12)) game.joiner = readSide(query, 12);
            games.push_back(std::move(game));
        }
        return games;
    });
}

StoreResult<SeenOutcome> SqliteStore::markSeen(const PlayerId& id, GameId game) {
    return write([&](Connection& db) {
        auto players = db.prepare("SELECT host_id, joiner_id FROM games WHERE id = ?1");
        if (!players.bind(game).step()) return SeenOutcome::UnknownGame;
        std::string column;
        // For a game without a joiner the second comparison is false, so anyone but the host gets
        // NotAPlayer. Marking twice has the same effect as marking once.
        if (players.text(0) == id)
            column = "host_saw";
        else if (players.optionalText(1) == id)
            column = "joiner_saw";
        else
            return SeenOutcome::NotAPlayer;
        db.prepare("UPDATE games SET " + column + " = 1 WHERE id = ?1").bind(game).run();
        return SeenOutcome::Marked;
    });
}

StoreResult<int> SqliteStore::closeOverdueGames(std::int64_t joinedBy) {
    struct Overdue {
        GameId id;
        PlayerId host, joiner;
        bool hostMissing, joinerMissing;
    };
    return write([&](Connection& db) {
        // The games are collected before any is changed, because the loop below updates the very
        // status that the query filters on.
        std::vector<Overdue> overdue;
        {
            auto query = db.prepare(
                "SELECT id, host_id, joiner_id, host_score IS NULL, joiner_score IS NULL "
                "FROM games WHERE status = 0 AND joiner_id IS NOT NULL AND joined_at <= ?1");
            query.bind(joinedBy);
            while (query.step())
                overdue.push_back({query.integer(0), query.text(1), query.text(2),
                                   query.integer(3) != 0, query.integer(4) != 0});
        }
        int closed = 0;
        for (const auto& game : overdue) {
            // A missing host score gives 1, a missing joiner score 2, both together 3. The number
            // is cast back to GameStatus when games are read, so the enum must keep these values.
            int status = (game.hostMissing ? 1 : 0) + (game.joinerMissing ? 2 : 0);
            db.prepare("UPDATE games SET status = ?2 WHERE id = ?1 AND status = 0")
                .bind(game.id, status)
                .run();
            // The penalty is tied to the row really leaving status 0, so a game is not punished
            // twice. The change count must be read here, before changeRating runs its own updates.
            if (db.changes() != 1) continue;
            ++closed;
            // The player who did not report loses the penalty, and the null tally keeps it out of
            // the losses. The other side's rating is not touched.
            if (game.hostMissing)
                changeRating(db, game.host, -protocol::DISCONNECT_PENALTY, nullptr);
            if (game.joinerMissing)
                changeRating(db, game.joiner, -protocol::DISCONNECT_PENALTY, nullptr);
        }
        return closed;
    });
}

StoreResult<LeaderboardPage> SqliteStore::leaderboard(const LeaderboardRequest& request) {
    using Outcome = LeaderboardPage::Outcome;
    auto work = [&](Connection& db) -> LeaderboardPage {
        auto player = standing(db, request.player);
        if (player && request.upload > 0) {
            if (request.upload > uploadAllowance(player->uploadClock, request.now))
                return {Outcome::UploadTooLarge};
            std::int64_t total = std::min(player->totalScore + request.upload, BOARD_VALUE_MAX);
            db.prepare("UPDATE players SET total_score = ?2, upload_clock = ?3 WHERE id = ?1")
                .bind(request.player, total, uploadClockAfter(player->uploadClock, request.upload))
                .run();
            moveOnBoard(db, SCORE_BOARD, player->country, player->totalScore, total);
            player->totalScore = total;
        }
        bool needsPlayer = request.aroundPlayer || !request.wholeWorld;
        if (needsPlayer && !player) return {Outcome::UnknownPlayer};
        int country = player ? player->country : 0;
        std::vector<LeaderboardRow> rows;
        if (!request.aroundPlayer) {
            rows = boardRows(db, request, Stretch::Top, country, 0, WINDOW);
        } else {
            std::int64_t value =
                request.board == Board::Rating ? player->rating : player->totalScore;
            // The player in the middle of the page, moved off it only at either end of the board:
            // as many rows above as the rows below leave room for.
            auto below = boardRows(db, request, Stretch::Below, country, value, WINDOW - 1);
            size_t belowWanted = WINDOW / 2;
            auto above = boardRows(db, request, Stretch::Above, country, value,
                                   WINDOW - 1 - std::min(below.size(), belowWanted));
            size_t belowCount = std::min(below.size(), WINDOW - 1 - above.size());
            rows.assign(above.rbegin(), above.rend());
            auto self = db.prepare(std::string("SELECT id, name, ") + boardColumn(request.board) +
                                   ", facebook_id, country FROM players WHERE id = ?1");
            self.bind(request.player).step();
            rows.push_back(readBoardRow(self));
            rows.insert(rows.end(), below.begin(),
                        below.begin() + static_cast<std::ptrdiff_t>(belowCount));
        }
        // The page is a contiguous stretch of the board, so only its first value needs counting:
        // every later group of equal values has above it everything at or above the first value
        // plus the whole groups of the page between. Only the first group may begin above the page.
        int scope = request.wholeWorld ? WORLD_SCOPE : country;
        int board = static_cast<int>(request.board);
        std::int64_t better = 0;
        size_t groupStart = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i == 0) {
                better = countBetter(db, board, scope, rows[0].value);
            } else if (rows[i].value != rows[i - 1].value) {
                better += groupStart == 0 ? countLevel(db, board, scope, rows[0].value)
                                          : static_cast<std::int64_t>(i - groupStart);
                groupStart = i;
            }
            rows[i].rank = better + 1;
        }
        return {Outcome::Read, std::move(rows)};
    };
    if (request.upload > 0) return write(work);
    return withConnection(
        [&](Connection& db) { return db.readTransaction([&] { return work(db); }); });
}

StoreResult<Done> SqliteStore::seedPlayers(int count, unsigned seed) {
    return withConnection([&](Connection& db) {
        SeededPlayers players(seed);
        // Each batch commits on its own, so other writers get a turn in between. For 50000 players
        // the batches start at 0, 20000 and 40000, and the last holds 10000. A failure leaves the
        // earlier batches stored.
        constexpr int BATCH = 20000;
        for (int first = 0; first < count; first += BATCH) {
            db.writeTransaction([&] {
                // Prepared once per batch; bind resets it for each player.
                auto insert =
                    db.prepare("INSERT INTO players (id, name, country, rating, total_score) "
                               "VALUES (?1, ?2, ?3, ?4, ?5)");
                for (int i = first; i < std::min(count, first + BATCH); ++i) {
                    SeededPlayer p = players.next();
                    insert.bind(p.id, p.name, p.country, p.rating, p.score).run();
                }
                return Done{};
            });
        }
        // The seeded players are missing from the counts until this runs. It adds to the counts
        // and does not rebuild them, so a range must be counted once. Rows are picked by id, so
        // the ids must sort as text between the first and the last.
        return db.writeTransaction([&] {
            countPlayersInRange(db, players.idOf(0), players.idOf(count - 1));
            return Done{};
        });
    });
}

StoreResult<Done> SqliteStore::createSession(const std::string& tokenHash, const PlayerId& player,
                                             std::int64_t now, std::int64_t lapsedBefore) {
    return write([&](Connection& db) {
        db.prepare("DELETE FROM sessions WHERE last_used < ?1").bind(lapsedBefore).run();
        db.prepare("INSERT INTO sessions (token_hash, player_id, last_used, made) VALUES (?1, ?2, "
                   "?3, (SELECT COALESCE(MAX(made), 0) + 1 FROM sessions WHERE player_id = ?2))")
            .bind(tokenHash, player, now)
            .run();
        db.prepare("DELETE FROM sessions WHERE player_id = ?1 AND made <= (SELECT made FROM "
                   "sessions WHERE player_id = ?1 ORDER BY made DESC LIMIT 1 OFFSET ?2)")
            .bind(player, MOST_SESSIONS_PER_PLAYER)
            .run();
        return Done{};
    });
}

StoreResult<Done> SqliteStore::endSession(const std::string& tokenHash) {
    return write([&](Connection& db) {
        db.prepare("DELETE FROM sessions WHERE token_hash = ?1").bind(tokenHash).run();
        return Done{};
    });
}

StoreResult<Done> SqliteStore::probeWrite() {
    return write([&](Connection& db) {
        db.prepare("INSERT OR REPLACE INTO write_probe (id, written_at) VALUES (1, "
                   "CAST(strftime('%s', 'now') AS INTEGER))")
            .run();
        return Done{};
    });
}

StoreResult<std::optional<PlayerId>> SqliteStore::sessionPlayer(const std::string& tokenHash,
                                                                std::int64_t now,
                                                                std::int64_t lapsedBefore) {
    struct Found {
        PlayerId player;
        std::int64_t lastUsed;
    };
    auto found = withConnection([&](Connection& db) -> std::optional<Found> {
        auto query = db.prepare("SELECT player_id, last_used FROM sessions WHERE token_hash = ?1");
        if (!query.bind(tokenHash).step()) return std::nullopt;
        return Found{query.text(0), query.integer(1)};
    });
    if (!found) return StoreFailure{found.failure()};
    if (!*found || (*found)->lastUsed < lapsedBefore) return std::optional<PlayerId>();
    if (now - (*found)->lastUsed >= SESSION_REFRESH_SECONDS) {
        auto touched = write([&](Connection& db) {
            db.prepare("UPDATE sessions SET last_used = ?2 WHERE token_hash = ?1")
                .bind(tokenHash, now)
                .run();
            return Done{};
        });
        if (!touched) return StoreFailure{touched.failure()};
    }
    return std::optional<PlayerId>((*found)->player);
}

StoreResult<DailyOutcome> SqliteStore::recordDailyEntry(const DailyEntry& entry) {
    return write([&](Connection& db) {
        if (!standing(db, entry.player)) return DailyOutcome::UnknownPlayer;
        db.prepare("INSERT INTO daily_entries (day, player_id, value, recorded_at) "
                   "VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO NOTHING")
            .bind(entry.day, entry.player, entry.value, entry.now)
            .run();
        return db.changes() == 1 ? DailyOutcome::Recorded : DailyOutcome::AlreadyRecorded;
    });
}

StoreResult<LeaderboardPage> SqliteStore::dailyBoard(const DailyBoardRequest& request) {
    static const std::string PAGE = dailyPageSql('?'), PLACE = dailyPlaceSql('?');
    return withConnection([&](Connection& db) -> LeaderboardPage {
        auto player = standing(db, request.player);
        if ((request.aroundPlayer || !request.wholeWorld) && !player)
            return {LeaderboardPage::Outcome::UnknownPlayer};
        int world = request.wholeWorld ? 1 : 0;
        int country = player ? player->country : 0;
        std::pair<std::int64_t, std::int64_t> places{1, DAILY_WINDOW};
        if (request.aroundPlayer) {
            auto place = db.prepare(PLACE);
            if (!place.bind(request.day, world, country, request.player).step()) return {};
            places = dailyWindowAround(place.integer(0), place.integer(1));
        }
        LeaderboardPage page;
        auto query = db.prepare(PAGE);
        query.bind(request.day, world, country, places.first, places.second);
        while (query.step())
            page.rows.push_back({query.integer(0), query.text(2), query.integer(3), query.text(1),
                                 query.optionalText(4), static_cast<int>(query.integer(5))});
        return page;
    });
}

} // namespace server::sqlite
