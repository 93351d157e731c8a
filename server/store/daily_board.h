#pragma once
// The day's board, the same statements on both stores: a day's entries are few beside the
// players, so the ranks come from window functions over that day alone. Ties share a rank, and
// equal values are ordered by player id, as on the leaderboards.

#include <cstdint>
#include <string>
#include <utility>

namespace server {

constexpr int DAILY_WINDOW = 20;

// Parameters: 1 the day, 2 the whole world (1) or the country only (0), 3 the country, 4 and 5
// the first and last place of the page. Columns: rank, id, name, value, facebook id, country.
// `marker` is what the store's parameters start with ('?' or '$').
std::string dailyPageSql(char marker);
// Parameters 1 to 3 as above, 4 the player. Columns: the player's place, the board's size.
std::string dailyPlaceSql(char marker);
// The first and last place of a page around `place` on a board of `count`: the player in the
// middle, moved off it only at either end of the board.
std::pair<std::int64_t, std::int64_t> dailyWindowAround(std::int64_t place, std::int64_t count);

} // namespace server
