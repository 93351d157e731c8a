#include "server/store/sqlite/rank_counts.h"

#include <algorithm>

namespace server::sqlite {

namespace {

constexpr int BUCKET_BITS = 8;
constexpr int LEVELS = 6; // 6 x 8 bits cover the 48-bit range of counted values

std::int64_t key(std::int64_t value) {
    return std::clamp(value, BOARD_VALUE_MIN, BOARD_VALUE_MAX) - BOARD_VALUE_MIN;
}

// Five parameters per level l, from ?(3 + 5l) on: the sign of a sum of the level's buckets, that
// sum's first and last bucket, then the factor of one bucket's count one level up, and that
// bucket (see countBetter).
std::string countBetterSql() {
    std::string sql = "SELECT COALESCE(SUM(n), 0) FROM (";
    auto param = [](int level, int i) {
        return std::string(1, '?') += std::to_string(3 + 5 * level + i);
    };
    for (int level = 0; level < LEVELS; ++level) {
        if (level > 0) sql += " UNION ALL ";
        sql += "SELECT " + param(level, 0) +
               " * n AS n FROM rank_counts WHERE board = ?1 AND scope = ?2 AND level = " +
               std::to_string(level) + " AND bucket BETWEEN " + param(level, 1) + " AND " +
               param(level, 2) + " UNION ALL SELECT " + param(level, 3) +
               " * n FROM rank_counts WHERE board = ?1 AND scope = ?2 AND level = " +
               std::to_string(level + 1) + " AND bucket = " + param(level, 4);
    }
    return sql + ")";
}

Statement countChange(Connection& db) {
    return db.prepare(
        "INSERT INTO rank_counts (board, scope, level, bucket, n) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT (board, scope, level, bucket) DO UPDATE SET n = n + excluded.n");
}

// A player's count moved from one value to another in one scope. Only the widths at which the
// value leaves its range change; from the first width that holds both values on, all do.
void moveRankCount(Connection& db, int board, int scope, std::int64_t from, std::int64_t to) {
    auto change = countChange(db);
    std::int64_t a = key(from), b = key(to);
    for (int level = 0;
         level < LEVELS && (a >> (BUCKET_BITS * level)) != (b >> (BUCKET_BITS * level)); ++level) {
        change.bind(board, scope, level, a >> (BUCKET_BITS * level), -1).run();
        change.bind(board, scope, level, b >> (BUCKET_BITS * level), +1).run();
    }
}

} // namespace

void adjustRankCount(Connection& db, int board, int scope, std::int64_t value, int delta) {
    auto change = countChange(db);
    std::int64_t k = key(value);
    for (int level = 0; level < LEVELS; ++level) {
        change.bind(board, scope, level, k >> (BUCKET_BITS * level), delta).run();
    }
}

std::int64_t countBetter(Connection& db, int board, int scope, std::int64_t value) {
    static const std::string sql = countBetterSql();
    auto query = db.prepare(sql);
    std::int64_t k = key(value);
    query.bind(board, scope);
    // At each width, the buckets above the value's own that share its parent bucket: summed
    // directly, or (when they are the greater part) as the parent's count less the buckets up to
    // the value's own, so that at most half a parent's buckets are read.
    constexpr std::int64_t CHILDREN = std::int64_t{1} << BUCKET_BITS;
    for (int level = 0; level < LEVELS; ++level) {
        std::int64_t bucket = k >> (BUCKET_BITS * level);
        std::int64_t parent = bucket >> BUCKET_BITS;
        std::int64_t first = parent << BUCKET_BITS;
        bool fromParent = level + 1 < LEVELS && bucket - first < CHILDREN / 2;
        int at = 3 + 5 * level;
        query.bindAt(at, fromParent ? -1 : 1);
        query.bindAt(at + 1, fromParent ? first : bucket + 1);
        query.bindAt(at + 2, fromParent ? bucket : first + CHILDREN - 1);
        query.bindAt(at + 3, fromParent ? 1 : 0);
        query.bindAt(at + 4, fromParent ? parent : -1);
    }
    query.step();
    return query.integer(0);
}

std::int64_t countLevel(Connection& db, int board, int scope, std::int64_t value) {
    auto query = db.prepare("SELECT n FROM rank_counts WHERE board = ?1 AND scope = ?2 AND "
                            "level = 0 AND bucket = ?3");
    return query.bind(board, scope, key(value)).step() ? query.integer(0) : 0;
}

void countOnBoard(Connection& db, int board, int country, std::int64_t value, int delta) {
    adjustRankCount(db, board, WORLD_SCOPE, value, delta);
    adjustRankCount(db, board, country, value, delta);
}

void moveOnBoard(Connection& db, int board, int country, std::int64_t from, std::int64_t to) {
    moveRankCount(db, board, WORLD_SCOPE, from, to);
    moveRankCount(db, board, country, from, to);
}

void countPlayersInRange(Connection& db, const std::string& firstId, const std::string& lastId) {
    static const char* const columns[] = {"rating", "total_score"};
    for (int board = 1; board <= 2; ++board) {
        std::string column = columns[board - 1];
        std::string keyExpr = "(MAX(MIN(" + column + ", " + std::to_string(BOARD_VALUE_MAX) +
                              "), " + std::to_string(BOARD_VALUE_MIN) + ") - (" +
                              std::to_string(BOARD_VALUE_MIN) + "))";
        for (const char* scope : {"0", "country"}) {
            for (int level = 0; level < LEVELS; ++level) {
                db.prepare("INSERT INTO rank_counts (board, scope, level, bucket, n) SELECT " +
                           std::to_string(board) + ", " + scope + ", " + std::to_string(level) +
                           ", " + keyExpr + " >> " + std::to_string(BUCKET_BITS * level) +
                           ", COUNT(*) FROM players WHERE id BETWEEN ?1 AND ?2 GROUP BY 1, 2, 3, 4 "
                           "ON CONFLICT (board, scope, level, bucket) DO UPDATE SET n = n + "
                           "excluded.n")
                    .bind(firstId, lastId)
                    .run();
            }
        }
    }
}

} // namespace server::sqlite
