#pragma once
// A small FreeCell solver for the tests: best-first search over single-card moves on a plain copy
// of the table, under the game's own stacking and home rules. It finds a list of moves that wins a
// fixed deal, which the test then plays through touches.

#include "game/deck.h"

#include <algorithm>
#include <array>
#include <optional>
#include <queue>
#include <string>
#include <unordered_set>
#include <vector>

namespace solver {

// A deal the search wins.
inline const char* const WON_DEAL =
    "[37,21,22,34,50,6,32,28,7,20,1,13,42,11,3,16,31,48,19,12,49,5,18,24,9,2,30,4,17,41,26,38,44,"
    "43,40,47,27,15,25,46,35,23,45,36,8,14,51,39,33,52,29,10]";

struct Board {
    std::array<std::vector<int>, 8> columns; // card indices, row 1 first
    std::array<int, 4> freeCells{};          // 0 when empty
    std::array<int, 5> home{};               // per suit: the highest rank home
};

enum class Kind { ColumnToHome, FreeToHome, ColumnToFree, FreeToColumn, ColumnToColumn };

struct Move {
    Kind kind;
    int from = 0; // column or free cell, 0-based
    int to = 0;   // column or free cell, 0-based (unused for home)
};

inline int rankOf(int c) {
    return card[c].gameValue;
}
inline bool stacks(int moving, int onto) {
    return rankOf(moving) == rankOf(onto) - 1 && card[moving].color != card[onto].color;
}
inline bool goesHome(const Board& b, int c) {
    return rankOf(c) == b.home[suitNumber(card[c].suit)] + 1;
}

inline std::vector<Move> movesOf(const Board& b) {
    std::vector<Move> moves;
    for (int f = 0; f < 4; ++f)
        if (b.freeCells[f] && goesHome(b, b.freeCells[f])) moves.push_back({Kind::FreeToHome, f});
    for (int c = 0; c < 8; ++c)
        if (!b.columns[c].empty() && goesHome(b, b.columns[c].back()))
            moves.push_back({Kind::ColumnToHome, c});
    for (int f = 0; f < 4; ++f) {
        if (!b.freeCells[f]) continue;
        bool toEmpty = false;
        for (int c = 0; c < 8; ++c) {
            const auto& col = b.columns[c];
            if (col.empty() ? !toEmpty : stacks(b.freeCells[f], col.back())) {
                toEmpty = toEmpty || col.empty();
                moves.push_back({Kind::FreeToColumn, f, c});
            }
        }
    }
    for (int c = 0; c < 8; ++c) {
        const auto& from = b.columns[c];
        if (from.empty()) continue;
        bool toEmpty = false;
        for (int d = 0; d < 8; ++d) {
            if (d == c) continue;
            const auto& to = b.columns[d];
            if (to.empty() ? (!toEmpty && from.size() > 1) : stacks(from.back(), to.back())) {
                toEmpty = toEmpty || to.empty();
                moves.push_back({Kind::ColumnToColumn, c, d});
            }
        }
    }
    for (int c = 0; c < 8; ++c) {
        if (b.columns[c].empty()) continue;
        auto empty = std::find(b.freeCells.begin(), b.freeCells.end(), 0);
        if (empty != b.freeCells.end())
            moves.push_back({Kind::ColumnToFree, c, int(empty - b.freeCells.begin())});
    }
    return moves;
}

inline Board apply(Board b, const Move& m) {
    int moving = 0;
    if (m.kind == Kind::FreeToHome || m.kind == Kind::FreeToColumn) {
        moving = b.freeCells[m.from];
        b.freeCells[m.from] = 0;
    } else {
        moving = b.columns[m.from].back();
        b.columns[m.from].pop_back();
    }
    switch (m.kind) {
    case Kind::ColumnToHome:
    case Kind::FreeToHome:
        b.home[suitNumber(card[moving].suit)] = rankOf(moving);
        break;
    case Kind::ColumnToFree:
        b.freeCells[m.to] = moving;
        break;
    case Kind::FreeToColumn:
    case Kind::ColumnToColumn:
        b.columns[m.to].push_back(moving);
        break;
    }
    return b;
}

inline int homeCount(const Board& b) {
    return b.home[1] + b.home[2] + b.home[3] + b.home[4];
}

// Lower is better: cards not home, cards lying above a lower card of their column, full cells.
inline int score(const Board& b) {
    int blocked = 0;
    for (const auto& col : b.columns) {
        int lowest = 99;
        for (int c : col) {
            if (rankOf(c) > lowest) ++blocked;
            lowest = std::min(lowest, rankOf(c));
        }
    }
    int full = 0;
    for (int f : b.freeCells)
        full += f ? 1 : 0;
    return 3 * (52 - homeCount(b)) + 2 * blocked + full;
}

// Columns and cells in a fixed order, so equal positions meet once.
inline std::string key(const Board& b) {
    std::vector<std::string> cols;
    for (const auto& col : b.columns)
        cols.emplace_back(col.begin(), col.end());
    std::sort(cols.begin(), cols.end());
    auto cells = b.freeCells;
    std::sort(cells.begin(), cells.end());
    std::string k(cells.begin(), cells.end());
    for (auto& c : cols)
        k += char(0x7f) + c;
    return k;
}

// The deal of the current cardPile, as the deal lays it out.
inline Board dealtBoard() {
    Board b;
    for (int i = 1; i <= 52; ++i)
        b.columns[(i - 1) % 8].push_back(cardPile[i]);
    return b;
}

inline std::optional<std::vector<Move>> solve(const Board& start, int maxNodes = 200000) {
    struct Node {
        Board board;
        int parent;
        Move move;
    };
    std::vector<Node> nodes{{start, -1, {}}};
    using Entry = std::pair<int, int>; // score, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    std::unordered_set<std::string> seen{key(start)};
    open.push({score(start), 0});
    while (!open.empty() && static_cast<int>(nodes.size()) < maxNodes) {
        int at = open.top().second;
        open.pop();
        if (homeCount(nodes[at].board) == 52) {
            std::vector<Move> path;
            for (int n = at; nodes[n].parent >= 0; n = nodes[n].parent)
                path.push_back(nodes[n].move);
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (const Move& m : movesOf(nodes[at].board)) {
            Board next = apply(nodes[at].board, m);
            if (!seen.insert(key(next)).second) continue;
            nodes.push_back({std::move(next), at, m});
            open.push({score(nodes.back().board), static_cast<int>(nodes.size()) - 1});
        }
    }
    return std::nullopt;
}

} // namespace solver
