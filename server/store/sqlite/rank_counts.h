#pragma once
// Counts of players per value, kept at several widths of value range, so that the number of
// players with a better value is a sum over a fixed number of small ranges however many players
// there are. Every value change of a player moves one count per width.

#include "server/store/sqlite/connection.h"

#include <cstdint>

namespace server::sqlite {

// Values are clamped into this range before counting; totals are kept inside it.
constexpr std::int64_t BOARD_VALUE_MIN = -(std::int64_t{1} << 47);
constexpr std::int64_t BOARD_VALUE_MAX = (std::int64_t{1} << 47) - 1;
constexpr int WORLD_SCOPE = 0; // a country's scope is its number

void adjustRankCount(Connection& db, int board, int scope, std::int64_t value, int delta);

// The number of players in the scope whose value on the board is above `value`.
std::int64_t countBetter(Connection& db, int board, int scope, std::int64_t value);

// The number of players in the scope whose value on the board is `value`.
std::int64_t countLevel(Connection& db, int board, int scope, std::int64_t value);

// Moves a player's count from one value to another in the world and in the country.
void moveOnBoard(Connection& db, int board, int country, std::int64_t from, std::int64_t to);

// Adds or removes a player with this value, in the world and in the country.
void countOnBoard(Connection& db, int board, int country, std::int64_t value, int delta);

// Adds the counts of every player whose id lies in [firstId, lastId] (used after bulk inserts).
void countPlayersInRange(Connection& db, const std::string& firstId, const std::string& lastId);

} // namespace server::sqlite
