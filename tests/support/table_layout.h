#pragma once
// A table model laid out by hand in one line, with cards named as a player reads them.

#include "game/table_model.h"
#include "support/card_names.h"

#include <array>
#include <sstream>
#include <string>

// Columns from their row-1 card up, the free cells, and the top card of each home cell's pile (in
// the cell of its suit; the cards below it are home too).
struct TableLayout {
    std::array<std::string, 8> columns;
    std::array<std::string, 4> freeCells{};
    std::array<std::string, 4> homeTops{};
};

inline TableModel layTable(const TableLayout& layout) {
    TableModel model;
    for (int column = 1; column <= 8; ++column) {
        std::istringstream names(layout.columns[column - 1]);
        for (std::string name; names >> name;)
            addToColumn(model, cardIndex(name), column);
    }
    for (int i = 1; i <= 4; ++i) {
        if (layout.freeCells[i - 1].empty()) continue;
        int c = cardIndex(layout.freeCells[i - 1]);
        model.freeCells[i] = c;
        model.spots[c] = {{Area::FreeCell, i}, 0};
    }
    for (const std::string& top : layout.homeTops) {
        if (top.empty()) continue;
        int c = cardIndex(top);
        int cell = homeCellOf(playCard(c).suit);
        model.homeCells[cell] = c;
        // The pile below its top card: the same suit from the ace up.
        int suitStart = (suitNumber(playCard(c).suit) - 1) * 13;
        for (int rank = 1; rank <= playCard(c).gameValue; ++rank) {
            int value = rank == 1 ? 11 : rank >= 11 ? rank + 1 : rank;
            model.spots[suitStart + value - 1] = {{Area::HomeCell, cell}, 0};
            ++model.cardsHome;
        }
    }
    return model;
}
