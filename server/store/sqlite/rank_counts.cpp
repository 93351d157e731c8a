#include "server/store/sqlite/rank_counts.h"

#include <algorithm>

namespace server::sqlite {

namespace {

constexpr int BUCKET_BITS = 8;
constexpr int LEVELS = 6; // 6 x 8 bits cover the 48-bit range of counted values

std::int64_t key(std::int64_t value) {
    return std::clamp(value, BOARD_VALUE_MIN, BOARD_VALUE_MAX) - BOARD_VALUE_MIN;
}

std::string countBetterSql() {
    std::string sql = "SELECT COALESCE(SUM(n), 0) FROM (";
    for (int level = 0; level < LEVELS; ++level) {
        if (level > 0) sql += " UNION ALL ";
        std::string low = std::string(1, '?') += std::to_string(3 + 2 * level);
        std::string high = std::string(1, '?') += std::to_string(4 + 2 * level);
        sql += "SELECT n FROM rank_counts WHERE board = ?1 AND scope = ?2 AND level = " +
               std::to_string(level) + " AND bucket > " + low + " AND bucket < " + high;
    }
    return sql + ")";
}

} // namespace

void adjustRankCount(Connection& db, int board, int scope, std::int64_t value, int delta) {
    auto insert = db.prepare(
        "INSERT INTO rank_counts (board, scope, level, bucket, n) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT (board, scope, level, bucket) DO UPDATE SET n = n + excluded.n");
    std::int64_t k = key(value);
    for (int level = 0; level < LEVELS; ++level) {
        insert.bind(board, scope, level, k >> (BUCKET_BITS * level), delta).run();
    }
}

std::int64_t countBetter(Connection& db, int board, int scope, std::int64_t value) {
    static const std::string sql = countBetterSql();
    auto query = db.prepare(sql);
    std::int64_t k = key(value);
    query.bind(board, scope);
    // At each width, the buckets above the value's own that share its parent bucket.
    for (int level = 0; level < LEVELS; ++level) {
        std::int64_t bucket = k >> (BUCKET_BITS * level);
        std::int64_t parentEnd = ((bucket >> BUCKET_BITS) + 1) << BUCKET_BITS;
        query.bindAt(3 + 2 * level, bucket);
        query.bindAt(4 + 2 * level, parentEnd);
    }
    query.step();
    return query.integer(0);
}

void countOnBoard(Connection& db, int board, int country, std::int64_t value, int delta) {
    adjustRankCount(db, board, WORLD_SCOPE, value, delta);
    adjustRankCount(db, board, country, value, delta);
}

void moveOnBoard(Connection& db, int board, int country, std::int64_t from, std::int64_t to) {
    if (key(from) == key(to)) return;
    countOnBoard(db, board, country, from, -1);
    countOnBoard(db, board, country, to, +1);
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
