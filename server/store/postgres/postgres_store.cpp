#include "server/store/postgres/postgres_store.h"

#include "protocol/rating.h"
#include "server/store/daily_board.h"
#include "server/store/postgres/schema.h"
#include "server/store/report_judging.h"
#include "server/store/seeded_players.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace server::postgres {

namespace {

constexpr int RATING_BOARD = static_cast<int>(Board::Rating);
constexpr int SCORE_BOARD = static_cast<int>(Board::Score);
constexpr int WORLD_SCOPE = 0; // a country's scope is its number
constexpr size_t WINDOW = 20;
constexpr std::int64_t BOARD_VALUE_MAX = (std::int64_t{1} << 47) - 1;
constexpr int SWEEP_BATCH = 1000; // games closed per sweep at most; the next sweep goes on
constexpr long long ACCOUNT_LOCK = 0x6163636f756e74; // serialises account creation ("account")

// A statement prepared on each connection the first time it is used.
struct Sql {
    const char* name;
    std::string text;
};

template <class Tx, class... Args>
pqxx::result run(Tx& tx, Connection& db, const Sql& sql, Args&&... args) {
    return tx.exec_prepared(db.statement(sql.name, sql.text), std::forward<Args>(args)...);
}

// A read's answer and the snapshot it was read on (none: the answer is not kept).
template <class Value> struct Snapshotted {
    Value value;
    std::optional<std::string> snapshot;
};

// Answers from `cache` what was read on the snapshot of now, if anything; otherwise `read(tx)`,
// and keeps its answer.
template <class Value, class Read>
Value cachedRead(SnapshotCache<Value>& cache, Connection& db, const std::string& key, Read&& read) {
    static const Sql SNAPSHOT_NOW{"current_snapshot", CURRENT_SNAPSHOT};
    pqxx::nontransaction tx(db.raw());
    if (cache.worthAsking(key))
        if (auto kept = cache.find(key, run(tx, db, SNAPSHOT_NOW)[0][0].as<std::string>()))
            return std::move(*kept);
    Snapshotted<Value> answer = read(tx);
    if (answer.snapshot) cache.keep(key, *answer.snapshot, answer.value);
    return std::move(answer.value);
}

// The boards a committed write changed.
struct BoardChanges {
    bool rating = false;
    bool score = false;
};

// Counts a committed write's changes of the boards, before it is answered (see SnapshotCache):
// from then on no page read before it is served again.
template <class Tx> void countChanges(Tx& tx, Connection& db, BoardChanges changed) {
    static const Sql RATING{"count_rating_change", "SELECT nextval('rating_board_changes')"};
    static const Sql SCORE{"count_score_change", "SELECT nextval('score_board_changes')"};
    static const Sql BOTH{"count_board_changes", "SELECT nextval('rating_board_changes'), "
                                                 "nextval('score_board_changes')"};
    if (changed.rating || changed.score)
        run(tx, db, changed.rating && changed.score ? BOTH : changed.rating ? RATING : SCORE);
}

void countChanges(Connection& db, BoardChanges changed) {
    pqxx::nontransaction tx(db.raw());
    countChanges(tx, db, changed);
}

// Answers from `cache` what was read on its board's count of changes of now, if anything (and
// the board has been still of late); otherwise `read(tx)`, and keeps its answer under the count
// read before it.
template <class Value, class Read>
Value countedRead(SnapshotCache<Value>& cache, Connection& db, Board board, const std::string& key,
                  Read&& read) {
    // The count with the database's start: a restarted database may count again from a number
    // handed out before its end.
    static const Sql RATING{"rating_changes",
                            "SELECT last_value::text || is_called::text || "
                            "pg_postmaster_start_time()::text FROM rating_board_changes"};
    static const Sql SCORE{"score_changes",
                           "SELECT last_value::text || is_called::text || "
                           "pg_postmaster_start_time()::text FROM score_board_changes"};
    pqxx::nontransaction tx(db.raw());
    std::optional<std::string> count;
    if (cache.stillOfLate()) {
        count = run(tx, db, board == Board::Rating ? RATING : SCORE)[0][0].as<std::string>();
        if (auto kept = cache.find(key, *count)) return std::move(*kept);
    }
    Value answer = read(tx);
    if (count) cache.keep(key, *count, answer);
    return answer;
}

const char* nullable(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

std::optional<std::string> optionalText(const pqxx::field& field) {
    if (field.is_null()) return std::nullopt;
    return field.as<std::string>();
}

std::optional<int> optionalInt(const pqxx::field& field) {
    if (field.is_null()) return std::nullopt;
    return field.as<int>();
}

// Is the connection behind this error gone (closed by the database, network lost)?
bool connectionLost(const std::exception& error) {
    if (dynamic_cast<const pqxx::broken_connection*>(&error) ||
        dynamic_cast<const pqxx::in_doubt_error*>(&error))
        return true;
    if (auto* sql = dynamic_cast<const pqxx::sql_error*>(&error)) {
        std::string state = sql->sqlstate();
        return state.rfind("08", 0) == 0 || state.rfind("57", 0) == 0;
    }
    return false;
}

// The moves of players on the boards made by one transaction, applied at its end in one call
// that changes the count rows in a fixed order.
class BoardMoves {
  public:
    void move(int board, int country, std::optional<std::int64_t> from,
              std::optional<std::int64_t> to) {
        for (int scope : {WORLD_SCOPE, country}) {
            boards_.push_back(std::to_string(board));
            scopes_.push_back(std::to_string(scope));
            froms_.push_back(from ? std::to_string(*from) : "NULL");
            tos_.push_back(to ? std::to_string(*to) : "NULL");
        }
    }

    void apply(pqxx::work& tx, Connection& db) const {
        static const Sql MOVE{"move_counts",
                              "SELECT brindle_move_counts($1::smallint[], $2::integer[], "
                              "$3::bigint[], $4::bigint[])"};
        if (boards_.empty()) return;
        auto [boards, scopes, froms, tos] = arrays();
        run(tx, db, MOVE, boards, scopes, froms, tos);
    }

    // The arguments of brindle_move_counts, for a statement that moves the players itself.
    std::array<std::string, 4> arrays() const {
        return {literal(boards_), literal(scopes_), literal(froms_), literal(tos_)};
    }

  private:
    static std::string literal(const std::vector<std::string>& items) {
        std::string text = "{";
        for (const auto& item : items)
            text += (text.size() > 1 ? "," : "") + item;
        return text + "}";
    }

    std::vector<std::string> boards_, scopes_, froms_, tos_;
};

// Changes players' ratings (and a tally) in the order of their ids, so that two transactions
// never wait on each other's players, and records the moves on the rating board.
struct RatingChange {
    PlayerId id;
    int change = 0;
    int wins = 0, losses = 0, ties = 0;
};

void changeRatings(pqxx::work& tx, Connection& db, std::vector<RatingChange> changes,
                   BoardMoves& moves) {
    static const Sql CHANGE{"change_rating",
                            "UPDATE players SET rating = rating + $2, wins = wins + $3, "
                            "losses = losses + $4, ties = ties + $5 WHERE id = $1 "
                            "RETURNING country, rating - $2, rating"};
    std::sort(changes.begin(), changes.end(),
              [](const RatingChange& a, const RatingChange& b) { return a.id < b.id; });
    for (const auto& c : changes) {
        auto rows = run(tx, db, CHANGE, c.id, c.change, c.wins, c.losses, c.ties);
        if (rows.empty()) continue;
        moves.move(RATING_BOARD, rows[0][0].as<int>(), rows[0][1].as<std::int64_t>(),
                   rows[0][2].as<std::int64_t>());
    }
}

// One side of a game row of playerGames: its game columns from `first` (id, score, bonus, entry
// rating, saw) and its player's columns from `person` (name, country, Facebook id).
GameSide readSide(const pqxx::row& row, int first, int person) {
    GameSide side;
    side.id = row[first].as<std::string>();
    side.score = optionalInt(row[first + 1]);
    side.timeBonus = optionalInt(row[first + 2]);
    side.entryRating = row[first + 3].as<int>();
    side.saw = row[first + 4].as<bool>();
    side.name = row[person].as<std::string>();
    side.country = row[person + 1].as<int>();
    side.facebookId = optionalText(row[person + 2]);
    return side;
}

LeaderboardRow readBoardRow(const pqxx::row& row, int first) {
    return LeaderboardRow{0,
                          row[first + 1].as<std::string>(),
                          row[first + 2].as<std::int64_t>(),
                          row[first].as<std::string>(),
                          optionalText(row[first + 3]),
                          row[first + 4].as<int>()};
}

const char* boardColumn(Board board) {
    return board == Board::Rating ? "rating" : "total_score";
}

// The statement of a top-of-board page.
Sql topSql(Board board, bool world) {
    std::string column = boardColumn(board);
    std::string sql = "SELECT id, name, " + column + ", facebook_id, country FROM players ";
    if (!world) sql += "WHERE country = (SELECT country FROM players WHERE id = $1) ";
    sql += "ORDER BY " + column + " DESC, id DESC LIMIT " + std::to_string(WINDOW);
    static const char* const names[2][2] = {{"top_rating_country", "top_rating_world"},
                                            {"top_score_country", "top_score_world"}};
    return {names[board == Board::Score][world], sql};
}

// The number of players in the scope better than the key's value: at each level, the suffix sum
// just past the key's child (see the schema's rank counts).
std::string countBetter(const std::string& board, const std::string& scope,
                        const std::string& key) {
    return "(SELECT COALESCE(SUM(r.counts[((" + key +
           " >> (8 * l)) & 255) + 2]), 0) "
           "FROM generate_series(0, 5) l JOIN rank_counts r ON r.board = " +
           board + " AND r.scope = " + scope + " AND r.level = l AND r.parent = " + key +
           " >> (8 * (l + 1)))";
}

// The number of players in the scope level with the key's value.
std::string countLevel(const std::string& board, const std::string& scope, const std::string& key) {
    return "COALESCE((SELECT r.counts[(" + key + " & 255) + 1] - COALESCE(r.counts[(" + key +
           " & 255) + 2], 0) FROM rank_counts r WHERE r.board = " + board +
           " AND r.scope = " + scope + " AND r.level = 0 AND r.parent = " + key + " >> 8), 0)";
}

// The statement of a page around a player: the player's row with the counts its ranks come from
// (part 0), up to WINDOW - 1 rows above (part 1) and below (part 2), all on one snapshot.
Sql aroundSql(Board board, bool world) {
    std::string column = boardColumn(board);
    std::string b = std::to_string(static_cast<int>(board)) + "::smallint";
    std::string scope = world ? "0" : "me.country";
    std::string filter = world ? "" : "p.country = me.country AND ";
    std::string fields = "p.id, p.name, p." + column + " AS v, p.facebook_id, p.country";
    std::string limit = std::to_string(WINDOW - 1);
    // The neighbours are read by a lateral join, so that the player's value bounds the index
    // scans; they start right next to him whatever the population. Above him only as many are
    // read as the rows below leave room for on the page.
    auto neighbours = [&](const char* comparison, const char* direction, const std::string& rows) {
        return std::string("SELECT ") + fields + " FROM players p WHERE " + filter + "(p." +
               column + ", p.id) " + comparison + " (me.v, me.id) ORDER BY p." + column +
               direction + ", p.id" + direction + " LIMIT " + rows;
    };
    std::string sql =
        "WITH me AS (SELECT id, name, " + column +
        " AS v, facebook_id, country FROM players WHERE id = $1), "
        "below AS (SELECT n.* FROM me CROSS JOIN LATERAL (" +
        neighbours("<", " DESC", limit) +
        ") n), "
        "above AS (SELECT n.* FROM me CROSS JOIN LATERAL (" +
        neighbours(">", "",
                   "(" + limit + " - LEAST((SELECT count(*) FROM below), " +
                       std::to_string(WINDOW / 2) + "))") +
        ") n), "
        "top AS (SELECT brindle_rank_key(max(v)) AS k FROM above) "
        "SELECT 0, me.id, me.name, me.v, me.facebook_id, me.country, " +
        countBetter(b, scope, "brindle_rank_key(me.v)") + ", " +
        countLevel(b, scope, "brindle_rank_key(me.v)") + ", " + countLevel(b, scope, "top.k") +
        " FROM me, top "
        "UNION ALL SELECT 1, id, name, v, facebook_id, country, NULL, NULL, NULL FROM above "
        "UNION ALL SELECT 2, id, name, v, facebook_id, country, NULL, NULL, NULL FROM below";
    static const char* const names[2][2] = {{"around_rating_country", "around_rating_world"},
                                            {"around_score_country", "around_score_world"}};
    return {names[board == Board::Score][world], sql};
}

// A page statement (topSql or aroundSql) of each board and scope, made once.
template <Sql (*make)(Board, bool)> const Sql& madeOnce(Board board, bool world) {
    static const std::array<Sql, 4> made{make(Board::Rating, false), make(Board::Rating, true),
                                         make(Board::Score, false), make(Board::Score, true)};
    return made[(board == Board::Score ? 2 : 0) + (world ? 1 : 0)];
}

// Ranks of a page that starts at the top of its board: every better player is on it.
void rankFromTop(std::vector<LeaderboardRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].rank = (i > 0 && rows[i].value == rows[i - 1].value)
                           ? rows[i - 1].rank
                           : static_cast<std::int64_t>(i) + 1;
}

// The page around a player from the rows read by aroundSql; ranks come from the number of players
// better than the player (`better`), those level with him (`level`) and those level with the
// highest row above (`levelWithTop`), the rest being on the page.
std::vector<LeaderboardRow> pageAround(const pqxx::result& result) {
    std::optional<LeaderboardRow> self;
    std::vector<LeaderboardRow> above, below;
    std::int64_t better = 0, level = 0, levelWithTop = 0;
    for (const auto& row : result) {
        int part = row[0].as<int>();
        LeaderboardRow entry = readBoardRow(row, 1);
        if (part == 0) {
            better = row[6].as<std::int64_t>();
            level = row[7].as<std::int64_t>();
            levelWithTop = row[8].is_null() ? 0 : row[8].as<std::int64_t>();
            self = entry;
        } else {
            (part == 1 ? above : below).push_back(entry);
        }
    }
    if (!self) return {};
    auto order = [](const LeaderboardRow& a, const LeaderboardRow& b) {
        return std::tie(a.value, a.id) > std::tie(b.value, b.id);
    };
    std::sort(above.begin(), above.end(), [&](auto& a, auto& b) { return order(b, a); });
    std::sort(below.begin(), below.end(), order);

    std::int64_t top = above.empty() ? 0 : above.back().value;
    for (auto& row : above) {
        if (row.value == self->value) {
            row.rank = better + 1;
            continue;
        }
        std::int64_t between = 0, same = 0;
        for (const auto& other : above) {
            if (other.value > self->value && other.value < row.value) ++between;
            if (other.value == row.value) ++same;
        }
        if (row.value == top) same = levelWithTop;
        row.rank = better - same - between + 1;
    }
    for (auto& row : below) {
        if (row.value == self->value) {
            row.rank = better + 1;
            continue;
        }
        std::int64_t between = 0;
        for (const auto& other : below)
            if (other.value < self->value && other.value > row.value) ++between;
        row.rank = better + level + between + 1;
    }
    self->rank = better + 1;

    // The player in the middle of the page, moved off it only at either end of the board.
    size_t belowWanted = WINDOW / 2;
    size_t aboveCount = std::min(above.size(), WINDOW - 1 - std::min(below.size(), belowWanted));
    size_t belowCount = std::min(below.size(), WINDOW - 1 - aboveCount);
    std::vector<LeaderboardRow> rows(above.rend() - static_cast<std::ptrdiff_t>(aboveCount),
                                     above.rend());
    rows.push_back(*self);
    rows.insert(rows.end(), below.begin(), below.begin() + static_cast<std::ptrdiff_t>(belowCount));
    return rows;
}

} // namespace

template <class Work>
auto PostgresStore::withConnection(Work&& work)
    -> StoreResult<decltype(work(std::declval<Connection&>()))> {
    try {
        auto lease = pool_.acquire();
        try {
            return work(*lease);
        } catch (const std::exception& error) {
            if (connectionLost(error)) lease.markBroken();
            throw;
        }
    } catch (const std::exception& error) {
        return StoreFailure{error.what()};
    }
}

PostgresStore::PostgresStore(const std::string& url, size_t connections, Durability durability)
    : pool_(url, connections, durability) {
    auto lease = pool_.acquire();
    migrate(lease->raw());
}

StoreResult<AccountClash> PostgresStore::findClash(const PlayerId& id, const std::string& name) {
    static const Sql CLASH{"find_clash",
                           "SELECT EXISTS (SELECT 1 FROM players WHERE name = $2), "
                           "EXISTS (SELECT 1 FROM players WHERE id = $1 OR facebook_id = $1)"};
    return withConnection([&](Connection& db) {
        pqxx::nontransaction tx(db.raw());
        auto row = run(tx, db, CLASH, id, name)[0];
        if (row[0].as<bool>()) return AccountClash::NameTaken;
        if (row[1].as<bool>()) return AccountClash::IdTaken;
        return AccountClash::None;
    });
}

StoreResult<AccountClash> PostgresStore::createAccount(const NewAccount& account) {
    static const Sql LOCK{"account_lock", "SELECT pg_advisory_xact_lock($1)"};
    static const Sql CLASH{"account_clash",
                           "SELECT EXISTS (SELECT 1 FROM players WHERE name = $2), "
                           "EXISTS (SELECT 1 FROM players WHERE id = $1 OR facebook_id = $1 OR "
                           "($3::text IS NOT NULL AND facebook_id = $3))"};
    static const Sql INSERT{"account_insert",
                            "INSERT INTO players (id, name, country, facebook_id, password_hash, "
                            "rating, upload_clock) VALUES ($1, $2, $3, $4, $5, $6, $7)"};
    return withConnection([&](Connection& db) {
        pqxx::work tx(db.raw());
        // Accounts are made rarely; one at a time keeps the checks across columns exact.
        run(tx, db, LOCK, ACCOUNT_LOCK);
        auto clash = run(tx, db, CLASH, account.id, account.name, nullable(account.facebookId))[0];
        if (clash[0].as<bool>()) return AccountClash::NameTaken;
        if (clash[1].as<bool>()) return AccountClash::IdTaken;
        run(tx, db, INSERT, account.id, account.name, account.country, nullable(account.facebookId),
            nullable(account.passwordHash), protocol::START_RATING, account.now);
        BoardMoves moves;
        moves.move(RATING_BOARD, account.country, std::nullopt, protocol::START_RATING);
        moves.move(SCORE_BOARD, account.country, std::nullopt, 0);
        moves.apply(tx, db);
        tx.commit();
        countChanges(db, {true, true});
        return AccountClash::None;
    });
}

StoreResult<std::optional<LoginRecord>> PostgresStore::loginRecord(const std::string& name) {
    static const Sql LOGIN{"login_record",
                           "SELECT id, name, country, password_hash FROM players WHERE name = $1 "
                           "AND facebook_id IS NULL AND password_hash IS NOT NULL"};
    return withConnection([&](Connection& db) -> std::optional<LoginRecord> {
        pqxx::nontransaction tx(db.raw());
        auto rows = run(tx, db, LOGIN, name);
        if (rows.empty()) return std::nullopt;
        return LoginRecord{rows[0][0].as<std::string>(), rows[0][1].as<std::string>(),
                           rows[0][2].as<int>(), rows[0][3].as<std::string>()};
    });
}

StoreResult<std::optional<PlayerId>> PostgresStore::facebookAccount(const std::string& facebookId) {
    static const Sql FACEBOOK{"facebook_account", "SELECT id FROM players WHERE facebook_id = $1"};
    return withConnection([&](Connection& db) -> std::optional<PlayerId> {
        pqxx::nontransaction tx(db.raw());
        auto rows = run(tx, db, FACEBOOK, facebookId);
        if (rows.empty()) return std::nullopt;
        return rows[0][0].as<std::string>();
    });
}

StoreResult<bool> PostgresStore::setCountry(const PlayerId& id, int country) {
    static const Sql STANDING{"standing",
                              "SELECT country, rating, total_score FROM players WHERE id = $1"};
    // Sets the country only if the player still stands as read, and moves him between the
    // countries' boards in the same statement, as an upload does.
    static const Sql SET{
        "set_country", "WITH u AS (UPDATE players SET country = $2 WHERE id = $1 AND country = $3 "
                       "AND rating = $4 AND total_score = $5 RETURNING 1) "
                       "SELECT (SELECT COUNT(*) FROM u), (SELECT brindle_move_counts("
                       "$6::smallint[], $7::integer[], $8::bigint[], $9::bigint[]) FROM u)"};
    // The player's standing changes between the reading and the storing only when a result, an
    // upload or another country of his comes in between; then he is read again.
    constexpr int ATTEMPTS = 5;
    return withConnection([&](Connection& db) {
        pqxx::nontransaction tx(db.raw());
        for (int attempt = 1;; ++attempt) {
            auto rows = run(tx, db, STANDING, id);
            if (rows.empty()) return false;
            int old = rows[0][0].as<int>();
            if (old == country) return true;
            auto rating = rows[0][1].as<std::int64_t>();
            auto score = rows[0][2].as<std::int64_t>();
            // The world's counts take a -1 and a +1 at the same value, which cancel out.
            BoardMoves moves;
            for (auto [board, value] :
                 {std::pair{RATING_BOARD, rating}, std::pair{SCORE_BOARD, score}}) {
                moves.move(board, old, value, std::nullopt);
                moves.move(board, country, std::nullopt, value);
            }
            auto [boards, scopes, froms, tos] = moves.arrays();
            auto set =
                run(tx, db, SET, id, country, old, rating, score, boards, scopes, froms, tos);
            if (set[0][0].as<int>() == 1) {
                countChanges(tx, db, {true, true});
                return true;
            }
            if (attempt == ATTEMPTS)
                throw pqxx::failure("the player kept changing while his country was set");
        }
    });
}

StoreResult<std::optional<RatingRecord>> PostgresStore::ratingRecord(const PlayerId& id) {
    static const Sql RATING{"rating_record",
                            "SELECT name, country, rating, wins, losses, ties, promo_coins "
                            "FROM players WHERE id = $1"};
    return withConnection([&](Connection& db) -> std::optional<RatingRecord> {
        pqxx::nontransaction tx(db.raw());
        auto rows = run(tx, db, RATING, id);
        if (rows.empty()) return std::nullopt;
        const auto& row = rows[0];
        return RatingRecord{row[0].as<std::string>(), row[1].as<int>(), row[2].as<int>(),
                            row[3].as<int>(),         row[4].as<int>(), row[5].as<int>(),
                            row[6].as<std::int64_t>()};
    });
}

StoreResult<CoinCollection> PostgresStore::collectPromoCoins(const PlayerId& id) {
    using Outcome = CoinCollection::Outcome;
    // The row lock makes a second collection wait and then see the coins gone. Only a player
    // with coins waiting is locked: finding none writes nothing, so it waits for no flush.
    static const Sql COLLECT{
        "collect_coins",
        "WITH known AS (SELECT 1 FROM players WHERE id = $1), "
        "old AS (SELECT id, promo_coins FROM players WHERE id = $1 AND promo_coins > 0 "
        "FOR UPDATE), "
        "taken AS (UPDATE players p SET promo_coins = 0 FROM old WHERE p.id = old.id "
        "RETURNING old.promo_coins) "
        "SELECT (SELECT COUNT(*) FROM known), (SELECT promo_coins FROM taken)"};
    return withConnection([&](Connection& db) {
        pqxx::nontransaction tx(db.raw());
        auto row = run(tx, db, COLLECT, id)[0];
        if (row[0].as<int>() == 0) return CoinCollection{Outcome::UnknownPlayer};
        if (row[1].is_null()) return CoinCollection{Outcome::NothingToCollect};
        return CoinCollection{Outcome::Collected, row[1].as<std::int64_t>()};
    });
}

StoreResult<bool> PostgresStore::grantPromoCoins(const PlayerId& id, std::int64_t coins) {
    static const Sql GRANT{"grant_coins",
                           "UPDATE players SET promo_coins = promo_coins + $2 WHERE id = $1"};
    return withConnection([&](Connection& db) {
        pqxx::nontransaction tx(db.raw());
        return run(tx, db, GRANT, id, coins).affected_rows() == 1;
    });
}

StoreResult<std::optional<StartedChallenge>>
PostgresStore::startChallenge(const ChallengeStart& start) {
    // One statement joins the oldest waiting game nobody else is joining at this moment, else
    // hosts a new one: a game locked by another joiner is skipped, and one joined meanwhile no
    // longer matches.
    static const Sql START{
        "start_challenge",
        "WITH me AS (SELECT id, rating FROM players WHERE id = $1), "
        "pick AS (SELECT g.id, g.deck FROM games g WHERE EXISTS (SELECT 1 FROM me) "
        "AND g.status = 0 AND g.joiner_id IS NULL AND g.host_id <> $1 AND g.host_id <> $2 "
        "ORDER BY g.id LIMIT 1 FOR UPDATE SKIP LOCKED), "
        "joined AS (UPDATE games g SET joiner_id = me.id, joined_at = $3, "
        "joiner_entry_rating = me.rating FROM pick, me WHERE g.id = pick.id "
        "RETURNING g.id, pick.deck), "
        "hosted AS (INSERT INTO games (host_id, deck, created_at, host_entry_rating) "
        "SELECT id, $4, $3, rating FROM me WHERE NOT EXISTS (SELECT 1 FROM joined) RETURNING id) "
        "SELECT (SELECT id FROM joined), (SELECT deck FROM joined), (SELECT id FROM hosted)"};
    return withConnection([&](Connection& db) -> std::optional<StartedChallenge> {
        pqxx::nontransaction tx(db.raw());
        auto row = run(tx, db, START, start.player, start.notAgainst.value_or(""), start.now,
                       start.deck)[0];
        if (!row[0].is_null())
            return StartedChallenge{false, row[0].as<GameId>(), row[1].as<std::string>()};
        if (!row[2].is_null()) return StartedChallenge{true, row[2].as<GameId>(), start.deck};
        return std::nullopt;
    });
}

StoreResult<ReportOutcome> PostgresStore::reportResult(const ResultReport& report) {
    static const Sql GAME{"result_game",
                          "SELECT host_id, joiner_id, status, host_score, joiner_score, "
                          "host_entry_rating, joiner_entry_rating FROM games WHERE id = $1"};
    // Stores the result only if the game is still as it was read: open, without this side's
    // result, and with the other side's as read. A game decided by it moves both ratings (the
    // players locked in the order of their ids, so that two statements never wait on each
    // other's players) and their counts on the board, in the same statement, so the count rows
    // every decided game shares are locked only for the end of one statement.
    static const Sql STORE{
        "store_result",
        "WITH g AS (UPDATE games SET "
        "host_score = CASE WHEN $2 THEN $3 ELSE host_score END, "
        "host_bonus = CASE WHEN $2 THEN $4 ELSE host_bonus END, "
        "joiner_score = CASE WHEN $2 THEN joiner_score ELSE $3 END, "
        "joiner_bonus = CASE WHEN $2 THEN joiner_bonus ELSE $4 END, "
        "status = $6, joiner_change = $7 "
        "WHERE id = $1 AND status = 0 "
        "AND (CASE WHEN $2 THEN host_score ELSE joiner_score END) IS NULL "
        "AND (CASE WHEN $2 THEN joiner_score ELSE host_score END) IS NOT DISTINCT FROM $5 "
        "RETURNING host_id, joiner_id), "
        "c AS (SELECT joiner_id AS id, $7::integer AS change, $8::integer AS won, "
        "$9::integer AS lost, $10::integer AS tied FROM g WHERE $6 = 9 "
        "UNION ALL SELECT host_id, -$7::integer, $9::integer, $8::integer, $10::integer FROM g "
        "WHERE $6 = 9), "
        "locked AS MATERIALIZED (SELECT id FROM players WHERE id IN (SELECT id FROM c) "
        "ORDER BY id FOR UPDATE), "
        "rated AS (UPDATE players p SET rating = p.rating + c.change, wins = p.wins + c.won, "
        "losses = p.losses + c.lost, ties = p.ties + c.tied FROM c JOIN locked USING (id) "
        "WHERE p.id = c.id RETURNING p.country, p.rating - c.change AS old, p.rating AS new) "
        "SELECT (SELECT COUNT(*) FROM g), "
        "(SELECT brindle_move_counts(array_agg(1::smallint), array_agg(m.scope), "
        "array_agg(m.old::bigint), array_agg(m.new::bigint)) FROM "
        "(SELECT 0 AS scope, old, new FROM rated UNION ALL SELECT country, old, new FROM rated) "
        "m)"};
    // The game changes between the reading and the storing only when another result or the
    // sweep comes in between; then it is read again.
    constexpr int ATTEMPTS = 5;
    return withConnection([&](Connection& db) {
        pqxx::nontransaction tx(db.raw());
        for (int attempt = 1;; ++attempt) {
            auto rows = run(tx, db, GAME, report.gameId);
            if (rows.empty()) return ReportOutcome::UnknownGame;
            const auto& row = rows[0];
            StoredGame game{row[0].as<std::string>(),
                            optionalText(row[1]),
                            static_cast<GameStatus>(row[2].as<int>()),
                            optionalInt(row[3]),
                            optionalInt(row[4]),
                            row[5].as<int>(),
                            row[6].as<int>(0)}; // NULL until someone joins
            ReportJudgement judgement = judgeReport(game, report);
            if (judgement.outcome != ReportOutcome::Stored) return judgement.outcome;
            // The other side's result as read: the store goes ahead only if it is still so.
            std::optional<int> other = judgement.byHost ? game.joinerScore : game.hostScore;
            GameStatus status = GameStatus::Waiting;
            int change = 0, won = 0, lost = 0, tied = 0;
            if (const auto& decision = judgement.decision) {
                status = GameStatus::Done;
                change = decision->joinerChange;
                won = decision->winner == GameWinner::Joiner;
                lost = decision->winner == GameWinner::Host;
                tied = decision->winner == GameWinner::Nobody;
            }
            std::string otherText = other ? std::to_string(*other) : "";
            auto stored = run(tx, db, STORE, report.gameId, judgement.byHost, report.score,
                              report.timeBonus, other ? otherText.c_str() : nullptr,
                              static_cast<int>(status), change, won, lost, tied);
            if (stored[0][0].as<int>() == 1) {
                countChanges(tx, db, {status == GameStatus::Done, false});
                return ReportOutcome::Stored;
            }
            if (attempt == ATTEMPTS)
                throw pqxx::failure("the game kept changing while its result was stored");
        }
    });
}

StoreResult<std::vector<GameView>> PostgresStore::playerGames(const PlayerId& id, int limit) {
    // The games are read from both sides' indexes straight into their rows; the player is read
    // once, and per game only the other side is looked up.
    static const Sql GAMES{
        "player_games",
        "WITH me AS MATERIALIZED (SELECT name, country, facebook_id FROM players WHERE id = $1) "
        "SELECT g.id, g.status, g.created_at, g.joiner_change, "
        "g.host_id, g.host_score, g.host_bonus, g.host_entry_rating, g.host_saw, "
        "g.joiner_id, g.joiner_score, g.joiner_bonus, g.joiner_entry_rating, g.joiner_saw, "
        "me.name, me.country, me.facebook_id, o.name, o.country, o.facebook_id, "
        "pg_current_snapshot()::text "
        "FROM me CROSS JOIN ((SELECT * FROM games WHERE host_id = $1 ORDER BY id DESC LIMIT $2) "
        "UNION ALL (SELECT * FROM games WHERE joiner_id = $1 ORDER BY id DESC LIMIT $2) "
        "ORDER BY id DESC LIMIT $2) g "
        "LEFT JOIN players o ON o.id = (CASE WHEN g.host_id = $1 THEN g.joiner_id "
        "ELSE g.host_id END) "
        "ORDER BY g.id DESC"};
    constexpr int HOST = 4, JOINER = 9, ME = 14, OTHER = 17, SNAPSHOT_COLUMN = 20;
    auto read = [&](pqxx::nontransaction& tx, Connection& db) {
        Snapshotted<std::vector<GameView>> games;
        for (const auto& row : run(tx, db, GAMES, id, limit)) {
            games.snapshot = row[SNAPSHOT_COLUMN].as<std::string>();
            GameView game;
            game.id = row[0].as<GameId>();
            game.status = static_cast<GameStatus>(row[1].as<int>());
            game.createdAt = row[2].as<std::int64_t>();
            game.joinerRatingChange = row[3].as<int>();
            bool hosted = row[HOST].as<std::string>() == id;
            game.host = readSide(row, HOST, hosted ? ME : OTHER);
            if (!row[JOINER].is_null()) game.joiner = readSide(row, JOINER, hosted ? OTHER : ME);
            games.value.push_back(std::move(game));
        }
        return games;
    };
    return withConnection([&](Connection& db) {
        return cachedRead(gameLists_, db, std::to_string(limit) + " " + id,
                          [&](pqxx::nontransaction& tx) { return read(tx, db); });
    });
}

StoreResult<SeenOutcome> PostgresStore::markSeen(const PlayerId& id, GameId game) {
    // A game this player has already marked is not written again: a repeat then reads one row
    // and commits nothing, so it waits for no flush.
    static const Sql SEEN{"mark_seen",
                          "WITH g AS (SELECT host_id = $1 AND NOT host_saw "
                          "OR joiner_id = $1 AND NOT joiner_saw AS unmarked, "
                          "host_id = $1 OR joiner_id IS NOT DISTINCT FROM $1 AS player "
                          "FROM games WHERE id = $2), "
                          "marked AS (UPDATE games SET host_saw = host_saw OR host_id = $1, "
                          "joiner_saw = joiner_saw OR joiner_id IS NOT DISTINCT FROM $1 "
                          "WHERE id = $2 AND (SELECT unmarked FROM g)) "
                          "SELECT (SELECT COUNT(*) FROM g), (SELECT COUNT(*) FROM g WHERE player)"};
    return withConnection([&](Connection& db) {
        pqxx::nontransaction tx(db.raw());
        auto row = run(tx, db, SEEN, id, game)[0];
        if (row[0].as<int>() == 0) return SeenOutcome::UnknownGame;
        if (row[1].as<int>() == 0) return SeenOutcome::NotAPlayer;
        return SeenOutcome::Marked;
    });
}

StoreResult<int> PostgresStore::closeOverdueGames(std::int64_t joinedBy) {
    // Games another process is closing (or a result is being stored for) are locked and skipped;
    // one closed meanwhile no longer matches. So every process may sweep at once.
    static const Sql CLOSE{
        "close_overdue",
        "UPDATE games SET status = (CASE WHEN host_score IS NULL THEN 1 ELSE 0 END) + "
        "(CASE WHEN joiner_score IS NULL THEN 2 ELSE 0 END) "
        "WHERE id IN (SELECT id FROM games WHERE status = 0 AND joiner_id IS NOT NULL "
        "AND joined_at <= $1 ORDER BY joined_at LIMIT $2 FOR UPDATE SKIP LOCKED) "
        "RETURNING host_id, joiner_id, host_score IS NULL, joiner_score IS NULL"};
    return withConnection([&](Connection& db) {
        pqxx::work tx(db.raw());
        auto closed = run(tx, db, CLOSE, joinedBy, SWEEP_BATCH);
        std::map<PlayerId, int> penalties;
        for (const auto& row : closed) {
            if (row[2].as<bool>()) penalties[row[0].as<std::string>()] += 1;
            if (row[3].as<bool>()) penalties[row[1].as<std::string>()] += 1;
        }
        std::vector<RatingChange> changes;
        for (const auto& [player, count] : penalties)
            changes.push_back({player, -protocol::DISCONNECT_PENALTY * count});
        BoardMoves moves;
        changeRatings(tx, db, changes, moves);
        moves.apply(tx, db);
        tx.commit();
        countChanges(db, {!changes.empty(), false});
        return static_cast<int>(closed.size());
    });
}

StoreResult<LeaderboardPage> PostgresStore::leaderboard(const LeaderboardRequest& request) {
    using Outcome = LeaderboardPage::Outcome;
    static const Sql UPLOADER{
        "uploader", "SELECT country, total_score, upload_clock FROM players WHERE id = $1"};
    // Stores the upload only if the player is still as read (so the allowance held), and moves
    // him on the score board in the same statement: the count rows every upload shares are locked
    // only for the end of one statement.
    static const Sql UPLOAD{
        "upload_score",
        "WITH u AS (UPDATE players SET total_score = $4, upload_clock = $6 WHERE id = $1 "
        "AND country = $2 AND total_score = $3 AND upload_clock = $5 RETURNING 1) "
        "SELECT (SELECT COUNT(*) FROM u), (SELECT brindle_move_counts($7::smallint[], "
        "$8::integer[], $9::bigint[], $10::bigint[]) FROM u)"};
    // The player changes between the reading and the storing only when another upload of his or
    // a change of country comes in between; then he is read again.
    constexpr int ATTEMPTS = 5;
    bool needsPlayer = request.aroundPlayer || !request.wholeWorld;
    auto read = [&](pqxx::transaction_base& tx, Connection& db) -> LeaderboardPage {
        std::vector<LeaderboardRow> rows;
        if (request.aroundPlayer) {
            rows = pageAround(run(tx, db, madeOnce<aroundSql>(request.board, request.wholeWorld),
                                  request.player));
        } else {
            const Sql& top = madeOnce<topSql>(request.board, request.wholeWorld);
            auto result = request.wholeWorld ? run(tx, db, top) : run(tx, db, top, request.player);
            for (const auto& row : result)
                rows.push_back(readBoardRow(row, 0));
            rankFromTop(rows);
        }
        // A page a player is on is never empty; an empty one is the unknown player's.
        if (needsPlayer && rows.empty()) return {Outcome::UnknownPlayer};
        return {Outcome::Read, std::move(rows)};
    };
    // Adds the upload to a known player's total first; false: more than the allowance.
    auto upload = [&](Connection& db) {
        pqxx::nontransaction tx(db.raw());
        for (int attempt = 1;; ++attempt) {
            auto uploader = run(tx, db, UPLOADER, request.player);
            if (uploader.empty()) return true;
            auto country = uploader[0][0].as<int>();
            auto old = uploader[0][1].as<std::int64_t>();
            auto clock = uploader[0][2].as<std::int64_t>();
            if (request.upload > uploadAllowance(clock, request.now)) return false;
            auto total = std::min(old + request.upload, BOARD_VALUE_MAX);
            BoardMoves moves;
            moves.move(SCORE_BOARD, country, old, total);
            auto [boards, scopes, froms, tos] = moves.arrays();
            auto stored = run(tx, db, UPLOAD, request.player, country, old, total, clock,
                              uploadClockAfter(clock, request.upload), boards, scopes, froms, tos);
            if (stored[0][0].as<int>() == 1) {
                countChanges(tx, db, {false, true});
                return true;
            }
            if (attempt == ATTEMPTS)
                throw pqxx::failure("the player kept changing while his upload was stored");
        }
    };
    return withConnection([&](Connection& db) -> LeaderboardPage {
        if (request.upload > 0 && !upload(db)) return {Outcome::UploadTooLarge};
        std::string key = std::to_string(static_cast<int>(request.board)) +
                          (request.wholeWorld ? "w" : "c") + (request.aroundPlayer ? "a" : "t") +
                          (needsPlayer ? request.player : PlayerId{});
        return countedRead(pages_[request.board == Board::Score], db, request.board, key,
                           [&](pqxx::nontransaction& tx) { return read(tx, db); });
    });
}

namespace {

// The rank counts of a bulk of players, built in memory: per player, board, scope and level one
// packed cell (board 1 bit, scope 8 bits, level 3 bits, then the key's parent and child at that
// level), sorted so that each row's cells are together, then each row's suffix sums written once.
class BulkCounts {
  public:
    explicit BulkCounts(int players) { cells_.reserve(static_cast<size_t>(players) * CELLS); }

    void add(int board, int country, std::int64_t value) {
        auto k = static_cast<std::uint64_t>(
            std::clamp(value, -BOARD_VALUE_MAX - 1, BOARD_VALUE_MAX) + BOARD_VALUE_MAX + 1);
        for (auto scope : {std::uint64_t{0}, static_cast<std::uint64_t>(country)})
            for (std::uint64_t level = 0; level < 6; ++level)
                cells_.push_back(static_cast<std::uint64_t>(board - 1) << 63 | scope << 55 |
                                 level << 52 | k >> (8 * level));
    }

    // Adds the counts to the stored ones.
    void store(pqxx::work& tx) {
        std::sort(cells_.begin(), cells_.end());
        tx.exec("CREATE TEMPORARY TABLE seeded_counts (board smallint, scope integer, "
                "level smallint, parent bigint, counts integer[]) ON COMMIT DROP");
        {
            pqxx::stream_to copy(
                tx, "seeded_counts",
                std::vector<std::string>{"board", "scope", "level", "parent", "counts"});
            for (size_t i = 0; i < cells_.size();) {
                std::uint64_t row = cells_[i] & ~std::uint64_t{255};
                std::array<int, 257> suffix{};
                for (; i < cells_.size() && (cells_[i] & ~std::uint64_t{255}) == row; ++i)
                    ++suffix[cells_[i] & 255];
                for (int child = 254; child >= 0; --child)
                    suffix[child] += suffix[child + 1];
                std::string counts = "{";
                for (int child = 0; child < 256; ++child) {
                    if (child > 0) counts += ',';
                    counts += std::to_string(suffix[child]);
                }
                counts += '}';
                auto parent =
                    static_cast<std::int64_t>((row & ((std::uint64_t{1} << 52) - 1)) >> 8);
                copy << std::make_tuple(static_cast<int>(row >> 63) + 1,
                                        static_cast<int>(row >> 55 & 255),
                                        static_cast<int>(row >> 52 & 7), parent, counts);
            }
            copy.complete();
        }
        tx.exec("INSERT INTO rank_counts AS r SELECT * FROM seeded_counts "
                "ON CONFLICT (board, scope, level, parent) DO UPDATE SET counts = ARRAY("
                "SELECT u.a + u.b FROM unnest(r.counts, excluded.counts) WITH ORDINALITY "
                "AS u (a, b, i) ORDER BY u.i)");
    }

  private:
    static constexpr size_t CELLS = 2 * 2 * 6; // per player: boards, scopes, levels

    std::vector<std::uint64_t> cells_;
};

} // namespace

StoreResult<Done> PostgresStore::seedPlayers(int count, unsigned seed) {
    return withConnection([&](Connection& db) {
        SeededPlayers players(seed);
        BulkCounts counts(count);
        pqxx::work tx(db.raw());
        tx.exec("SET LOCAL statement_timeout = 0");
        {
            pqxx::stream_to copy(
                tx, "players",
                std::vector<std::string>{"id", "name", "country", "rating", "total_score"});
            for (int i = 0; i < count; ++i) {
                SeededPlayer p = players.next();
                copy << std::make_tuple(p.id, p.name, p.country, p.rating, p.score);
                counts.add(RATING_BOARD, p.country, p.rating);
                counts.add(SCORE_BOARD, p.country, p.score);
            }
            copy.complete();
        }
        counts.store(tx);
        tx.commit();
        countChanges(db, {true, true});
        // The planner's figures and the visibility map, for the new population.
        pqxx::nontransaction analyze(db.raw());
        analyze.exec("VACUUM ANALYZE players");
        analyze.exec("VACUUM ANALYZE rank_counts");
        return Done{};
    });
}

StoreResult<Done> PostgresStore::createSession(const std::string& tokenHash, const PlayerId& player,
                                               std::int64_t now, std::int64_t lapsedBefore) {
    static const Sql DROP_LAPSED{"drop_lapsed_sessions",
                                 "DELETE FROM sessions WHERE last_used < $1"};
    static const Sql CREATE{"create_session",
                            "INSERT INTO sessions (token_hash, player_id, last_used, made) "
                            "VALUES ($1, $2, $3, (SELECT COALESCE(MAX(made), 0) + 1 FROM sessions "
                            "WHERE player_id = $2))"};
    static const Sql DROP_OLDEST{"drop_oldest_sessions",
                                 "DELETE FROM sessions WHERE player_id = $1 AND made <= (SELECT "
                                 "made FROM sessions WHERE player_id = $1 ORDER BY made DESC "
                                 "LIMIT 1 OFFSET $2)"};
    // Logins of one player at once take turns, so that each numbers its session after the others
    // and only the oldest beyond the cap lapse.
    static const Sql LOCK_PLAYER{"lock_player_sessions",
                                 "SELECT 1 FROM players WHERE id = $1 FOR UPDATE"};
    return withConnection([&](Connection& db) {
        pqxx::work tx(db.raw());
        run(tx, db, DROP_LAPSED, lapsedBefore);
        run(tx, db, LOCK_PLAYER, player);
        run(tx, db, CREATE, tokenHash, player, now);
        run(tx, db, DROP_OLDEST, player, MOST_SESSIONS_PER_PLAYER);
        tx.commit();
        return Done{};
    });
}

StoreResult<Done> PostgresStore::endSession(const std::string& tokenHash) {
    static const Sql END{"end_session", "DELETE FROM sessions WHERE token_hash = $1"};
    return withConnection([&](Connection& db) {
        pqxx::nontransaction tx(db.raw());
        run(tx, db, END, tokenHash);
        return Done{};
    });
}

StoreResult<Done> PostgresStore::probeWrite() {
    // The database keeps its own writes honest; what a server can lose is the connection.
    static const Sql PROBE{"probe", "SELECT 1"};
    return withConnection([&](Connection& db) {
        pqxx::nontransaction tx(db.raw());
        run(tx, db, PROBE);
        return Done{};
    });
}

StoreResult<std::optional<PlayerId>> PostgresStore::sessionPlayer(const std::string& tokenHash,
                                                                  std::int64_t now,
                                                                  std::int64_t lapsedBefore) {
    // One statement reads the session and, once a day, moves its last use on.
    static const Sql USE{
        "use_session",
        "WITH found AS (SELECT player_id, last_used FROM sessions "
        "WHERE token_hash = $1 AND last_used >= $3), "
        "touched AS (UPDATE sessions SET last_used = $2::bigint WHERE token_hash = $1 "
        "AND last_used >= $3 AND last_used <= $2::bigint - $4::bigint) "
        "SELECT player_id FROM found"};
    return withConnection([&](Connection& db) -> std::optional<PlayerId> {
        pqxx::nontransaction tx(db.raw());
        auto rows = run(tx, db, USE, tokenHash, now, lapsedBefore, SESSION_REFRESH_SECONDS);
        if (rows.empty()) return std::nullopt;
        return rows[0][0].as<std::string>();
    });
}

StoreResult<DailyOutcome> PostgresStore::recordDailyEntry(const DailyEntry& entry) {
    static const Sql KNOWN{"daily_player_known", "SELECT 1 FROM players WHERE id = $1"};
    static const Sql RECORD{"daily_record",
                            "INSERT INTO daily_entries (day, player_id, value, recorded_at) "
                            "VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING"};
    return withConnection([&](Connection& db) {
        pqxx::work tx(db.raw());
        if (run(tx, db, KNOWN, entry.player).empty()) return DailyOutcome::UnknownPlayer;
        bool recorded =
            run(tx, db, RECORD, entry.day, entry.player, entry.value, entry.now).affected_rows() ==
            1;
        tx.commit();
        return recorded ? DailyOutcome::Recorded : DailyOutcome::AlreadyRecorded;
    });
}

StoreResult<LeaderboardPage> PostgresStore::dailyBoard(const DailyBoardRequest& request) {
    static const Sql COUNTRY{"daily_country", "SELECT country FROM players WHERE id = $1"};
    static const Sql PAGE{"daily_page", dailyPageSql('$')};
    static const Sql PLACE{"daily_place", dailyPlaceSql('$')};
    return withConnection([&](Connection& db) -> LeaderboardPage {
        pqxx::read_transaction tx(db.raw());
        auto player = run(tx, db, COUNTRY, request.player);
        if ((request.aroundPlayer || !request.wholeWorld) && player.empty())
            return {LeaderboardPage::Outcome::UnknownPlayer};
        int world = request.wholeWorld ? 1 : 0;
        int country = player.empty() ? 0 : player[0][0].as<int>();
        std::pair<std::int64_t, std::int64_t> places{1, DAILY_WINDOW};
        if (request.aroundPlayer) {
            auto place = run(tx, db, PLACE, request.day, world, country, request.player);
            if (place.empty()) return {};
            places =
                dailyWindowAround(place[0][0].as<std::int64_t>(), place[0][1].as<std::int64_t>());
        }
        LeaderboardPage page;
        for (const auto& row :
             run(tx, db, PAGE, request.day, world, country, places.first, places.second))
            page.rows.push_back({row[0].as<std::int64_t>(), row[2].as<std::string>(),
                                 row[3].as<std::int64_t>(), row[1].as<std::string>(),
                                 optionalText(row[4]), row[5].as<int>()});
        return page;
    });
}

} // namespace server::postgres
