#include "server/store/daily_board.h"

#include <algorithm>

namespace server {

namespace {

std::string withMarker(std::string sql, char marker) {
    std::replace(sql.begin(), sql.end(), '?', marker);
    return sql;
}

constexpr const char* BOARD =
    "WITH board AS (SELECT p.id, p.name, d.value, p.facebook_id, p.country, "
    "RANK() OVER (ORDER BY d.value DESC) AS no, "
    "ROW_NUMBER() OVER (ORDER BY d.value DESC, d.player_id DESC) AS place "
    "FROM daily_entries d JOIN players p ON p.id = d.player_id "
    "WHERE d.day = ?1 AND (?2 = 1 OR p.country = ?3)) ";

} // namespace

std::string dailyPageSql(char marker) {
    return withMarker(std::string(BOARD) +
                          "SELECT no, id, name, value, facebook_id, country FROM board "
                          "WHERE place BETWEEN ?4 AND ?5 ORDER BY place",
                      marker);
}

std::string dailyPlaceSql(char marker) {
    return withMarker(std::string(BOARD) +
                          "SELECT place, (SELECT COUNT(*) FROM board) FROM board WHERE id = ?4",
                      marker);
}

std::pair<std::int64_t, std::int64_t> dailyWindowAround(std::int64_t place, std::int64_t count) {
    std::int64_t above = place - 1, below = count - place;
    std::int64_t aboveCount = std::min<std::int64_t>(
        above, DAILY_WINDOW - 1 - std::min<std::int64_t>(below, DAILY_WINDOW / 2));
    std::int64_t belowCount = std::min<std::int64_t>(below, DAILY_WINDOW - 1 - aboveCount);
    return {place - aboveCount, place + belowCount};
}

} // namespace server
