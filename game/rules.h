#pragma once
// FreeCell's rules over the table model: which cards may be picked up, how many may move together,
// where they may be put down; and the two operations that move cards on it. Cards are deck
// indices; what a move shows, sounds and scores is up to the caller (card input commits moves).

#include "game/table_model.h"

#include <functional>
#include <vector>

// The small questions are inline: the rules below ask them in their innermost loops.
inline bool inColumn(const TableModel& model, int cardIdx) {
    return model.spots[cardIdx].pile.area == Area::Column;
}
inline bool inHomeCell(const TableModel& model, int cardIdx) {
    return model.spots[cardIdx].pile.area == Area::HomeCell;
}
// The card that `cardIdx` lies on in its column (the one it was lifted from while lifted), or 0.
inline int cardBelow(const TableModel& model, int cardIdx) {
    if (!model.lifted.cards.empty() && model.lifted.cards.front() == cardIdx)
        return model.lifted.below;
    const Spot& at = model.spots[cardIdx];
    if (at.pile.area != Area::Column || at.row < 2) return 0;
    return model.columns[at.pile.idx][at.row - 2];
}
// The column's top card, or 0 when it is empty.
inline int columnTop(const TableModel& model, int column) {
    const auto& cards = model.columns[column];
    return cards.empty() ? 0 : cards.back();
}
// The card a cell holds (a home cell: its pile's top card), or 0.
inline int cardInCell(const TableModel& model, Pile cell) {
    if (cell.area == Area::FreeCell) return model.freeCells[cell.idx];
    if (cell.area == Area::HomeCell) return model.homeCells[cell.idx];
    return 0;
}
// How many cards move when `card` is picked up; 0 when it may not be picked up as a run.
int runLength(const TableModel& model, int card);
// The longest run that may be picked up now: 2 x F x E + 1 with an empty column, F + 1 without.
int moveCapacity(const TableModel& model);
// Whether `topCard` takes `card`: it is the card `card` lies on (or was lifted from), or one rank
// higher in the other colour.
bool canStackOn(const TableModel& model, int card, int topCard);
// Whether home cell `homeIndex` (1..4) takes the single card `card`.
bool canGoHome(const TableModel& model, int card, int homeIndex);
// The home cell that takes `card`, or 0.
int firstHomeFor(const TableModel& model, int card);
// The first empty free cell, or 0.
int firstEmptyFreeCell(const TableModel& model);
// The cards lying on `card` in its column, from the one on it upwards.
std::vector<int> cardsOn(const TableModel& model, int card);
// The highest row among the columns, 0 when every column is empty.
int longestColumn(const TableModel& model);

// Where the lifted card may be put down, nearest first by `distanceTo`, with ties going to the
// earlier of: columns whose top card takes it, empty columns, and for a single card empty free
// cells, then home cells that take it.
Pile chooseDropTarget(const TableModel& model, const std::function<double(Pile)>& distanceTo);
// Where a tap sends the lifted card: the home cell that takes it, else (from a column) the first
// empty free cell; none when it stays where it is.
Pile tapTarget(const TableModel& model);

// Takes `card` (and the run on it) off its place; answers the pile it came from.
Pile liftCard(TableModel& model, int card);

// What putting a card down caused.
struct Placement {
    bool wentHome = false;
    bool suitDone = false; // a king went home
    bool gameWon = false;  // the fourth king went home
};
// Puts the lifted card (and its run) onto `onto`; a card going home counts in cardsHome and a
// king in suitsDone.
Placement placeCard(TableModel& model, Pile onto);
