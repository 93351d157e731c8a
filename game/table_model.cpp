/*
 * Appends a card to a column and records its new row.
 */
#include "game/table_model.h"

void addToColumn(TableModel& model, int card, int column) {
    auto& cards = model.columns[column];
    cards.push_back(card);
    model.spots[card] = {{Area::Column, column}, static_cast<int>(cards.size())};
}
